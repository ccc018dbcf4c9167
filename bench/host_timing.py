#!/usr/bin/env python3
"""Measures the game host's frame pacing and echo delay from a remote player's side.

Starts zj-host (under xvfb-run when no display is set), connects as the remote player on
port 22222, then for a few hundred frames records when each 57-byte reply arrives and how long
a sent record takes to come back as the first record of a reply. Prints the frame period's
median and spread and the echo delay in milliseconds and in frames.

    bench/host_timing.py [path/to/zj-host] [frames]
"""
import os
import signal
import socket
import statistics
import struct
import subprocess
import sys
import threading
import time

TAG = lambda letters: letters.encode() + b"\0"
REPLY_SIZE = 8 + 1 + 2 * 24


def start_host(path):
    command = [path]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24"] + command
    host = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    first = host.stdout.readline().decode().strip()
    if first != "24":
        raise SystemExit("unexpected first line from the host: %r" % first)
    return host


def connect(host):
    deadline = time.monotonic() + 10
    while True:
        try:
            s = socket.create_connection(("127.0.0.1", 22222), timeout=5)
            s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            break
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.02)
    line = host.stdout.readline().decode().strip()
    if line != "accepted!":
        raise SystemExit("unexpected line from the host: %r" % line)
    return s


def receive_exactly(s, size):
    data = b""
    while len(data) < size:
        chunk = s.recv(size - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def percentile(sorted_values, p):
    return sorted_values[min(len(sorted_values) - 1, int(round(p / 100 * (len(sorted_values) - 1))))]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "zj-host")
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    host = start_host(path)
    try:
        s = connect(host)
        arrivals = []          # arrival time of every reply
        echoes = {}            # sequence number -> arrival time of its first echo
        echo_frames = {}       # sequence number -> replies between send and echo
        sent = {}              # sequence number -> (send time, reply count at send)
        done = threading.Event()

        def read_replies():
            try:
                while len(arrivals) < frames:
                    reply = receive_exactly(s, REPLY_SIZE)
                    now = time.monotonic()
                    if reply[:8] != TAG("PK_S2C_") or reply[8] != 2:
                        raise SystemExit("malformed reply")
                    arrivals.append(now)
                    sequence = struct.unpack_from("<I", reply, 9 + 9)[0]
                    if sequence in sent and sequence not in echoes:
                        echoes[sequence] = now
                        echo_frames[sequence] = len(arrivals) - sent[sequence][1]
            finally:
                done.set()

        reader = threading.Thread(target=read_replies)
        reader.start()
        sequence = 1
        while not done.is_set():
            record = struct.pack("<ffB", 0.0, 0.0, 0) + struct.pack("<I", sequence) + bytes(11)
            sent[sequence] = (time.monotonic(), len(arrivals))
            s.sendall(TAG("PK_C2S_") + record)
            sequence += 1
            time.sleep(0.047)   # not a multiple of the frame period, so sends fall all over a frame
        reader.join()
        s.close()
    finally:
        os.killpg(host.pid, signal.SIGTERM)
        host.wait()

    gaps = sorted((b - a) * 1000 for a, b in zip(arrivals, arrivals[1:]))
    delays = sorted((echoes[k] - sent[k][0]) * 1000 for k in echoes)
    in_frames = sorted(echo_frames.values())
    print("frames measured:        %d" % len(arrivals))
    print("frame period median:    %.2f ms" % statistics.median(gaps))
    print("frame period p5..p95:   %.2f .. %.2f ms" % (percentile(gaps, 5), percentile(gaps, 95)))
    print("frame period min..max:  %.2f .. %.2f ms" % (gaps[0], gaps[-1]))
    print("frame period stdev:     %.2f ms" % statistics.pstdev(gaps))
    if delays:
        print("echoes measured:        %d" % len(delays))
        print("echo delay median:      %.2f ms" % statistics.median(delays))
        print("echo delay p95, max:    %.2f, %.2f ms" % (percentile(delays, 95), delays[-1]))
        print("echo within replies:    median %d, max %d" % (statistics.median(in_frames), in_frames[-1]))


if __name__ == "__main__":
    main()
