#!/usr/bin/env python3
"""Writes the fuzz seeds that come from files already in the tree or beside it, read afresh
on every run: the string fixtures of the reader tests, and the bodies of the SkinWeights and
AnimationKey blocks of the shared .x files (the block readers start after the header line).

usage: extract_seeds.py <source root> <testdata folder> <seed folder>
"""
import ast
import pathlib
import re
import sys

# Test file -> harnesses whose seeds its string fixtures become.
FIXTURES = {
    "tests/format/zj_LineReaders_test.cpp": ["fuzz_smf", "fuzz_stl", "fuzz_hrch"],
    "tests/format/zj_3DCDXFReaders_test.cpp": ["fuzz_3dc", "fuzz_dxf"],
    "tests/format/zj_VRMLParser_test.cpp": ["fuzz_vrml"],
    "tests/format/zj_MQOParser_test.cpp": ["fuzz_mqo"],
    "tests/format/zj_BVHMotion_test.cpp": ["fuzz_bvh"],
    "tests/format/zj_D3DXAnimation_test.cpp": ["fuzz_x_skinweights", "fuzz_x_animationkey"],
    "tests/format/zj_D3DXParser_test.cpp": ["fuzz_x_file"],
}

# A namespace-level constant made of string literals only.
CONSTANT = re.compile(
    r'^(?:const char (k\w+)\[\]|const char\* const (k\w+)|const std::string (k\w+))\s*=\s*'
    r'((?:"(?:[^"\\\n]|\\.)*"\s*)+);', re.M)
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def fixtures(path):
    text = path.read_text(encoding="utf-8")
    for m in CONSTANT.finditer(text):
        name = m.group(1) or m.group(2) or m.group(3)
        # C and Python agree on the escapes these fixtures use (\n, \t, \", \\, \r).
        value = "".join(ast.literal_eval('"' + body + '"') for body in LITERAL.findall(m.group(4)))
        yield name, value.encode("latin-1", "backslashreplace")


def block_bodies(path, block):
    lines = path.read_bytes().split(b"\n")
    for i, line in enumerate(lines):
        if line.strip().startswith(block.encode()) and line.rstrip().endswith(b"{"):
            yield b"\n".join(lines[i + 1:])


def main():
    root, testdata, seeds = (pathlib.Path(a) for a in sys.argv[1:4])
    written = 0
    for rel, harnesses in FIXTURES.items():
        source = root / rel
        if not source.exists():
            continue
        for name, value in fixtures(source):
            for harness in harnesses:
                out = seeds / harness
                out.mkdir(parents=True, exist_ok=True)
                (out / f"{source.stem}-{name}").write_bytes(value)
                written += 1
    xdir = testdata / "models" / "x"
    for block, harness in (("SkinWeights", "fuzz_x_skinweights"), ("AnimationKey", "fuzz_x_animationkey")):
        out = seeds / harness
        out.mkdir(parents=True, exist_ok=True)
        for x in sorted(xdir.glob("*.x")) if xdir.is_dir() else []:
            for n, body in enumerate(block_bodies(x, block)):
                if n >= 8:  # a few per file are enough to start from
                    break
                (out / f"{x.stem}-{block}-{n}").write_bytes(body)
                written += 1
    print(f"{written} seeds from fixtures and block bodies")


if __name__ == "__main__":
    main()
