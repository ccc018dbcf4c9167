#include "format/zj_BVHMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/zj_Matrix.h"
#include "core/zj_MatrixAdmin.h"
#include "core/zj_Model.h"
#include "format/zj_ReaderSupport.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Frame storage is joints x frames samples of a position and an angle. A real motion spends
// several bytes of its frame lines on every sample, so a count far beyond the file's size
// comes from a hostile file; the floor keeps small motions with few channels readable.
constexpr uint64_t kMinSampleBudget = uint64_t(1) << 20;
constexpr uint64_t kSamplesPerFileByte = 4;

const char* const kChannelNames[] = {"Xposition", "Yposition", "Zposition",
                                     "Xrotation", "Yrotation", "Zrotation"};

bool holds(std::string_view line, std::string_view keyword) {
    return line.find(keyword) != std::string_view::npos;
}

// The text of the line after the first occurrence of the keyword.
std::string_view after(std::string_view line, std::string_view keyword) {
    size_t at = line.find(keyword);
    return at == std::string_view::npos ? std::string_view() : line.substr(at + keyword.size());
}

// First index from `from` on whose line holds the keyword; -1 when none does.
int findLine(const std::vector<std::string_view>& lines, int from, const char* keyword) {
    for (int i = from; i >= 0 && i < int(lines.size()); ++i)
        if (holds(lines[size_t(i)], keyword)) return i;
    return -1;
}

// A number token as the reader takes it: the C conversion, snapped to zero. False for a
// value that is not finite ("inf", "nan" or an overflow), which no motion holds.
bool toValue(std::string_view token, double& value) {
    value = zj_snapToZero(zj_detail::toDouble(token));
    return std::isfinite(value);
}

// v turned by zj_OrthoMatrix::setRotation (angle, axis) as a direction (w = 0): the matrix
// product's very terms, zeros included and in its order, so the result is the same to the
// bit (the sign of a zero reaches atan2 later) without building the 4 x 4 matrix.
void turn(int axis, double c, double s, double v[3]) {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    switch (axis) {
    case 0:
        m[1][1] = c;
        m[1][2] = -s;
        m[2][1] = s;
        m[2][2] = c;
        break;
    case 1:
        m[0][0] = c;
        m[0][2] = s;
        m[2][0] = -s;
        m[2][2] = c;
        break;
    default:
        m[0][0] = c;
        m[0][1] = -s;
        m[1][0] = s;
        m[1][1] = c;
        break;
    }
    const double x = v[0], y = v[1], z = v[2], w = 0;
    for (int i = 0; i < 3; ++i) v[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z + 0.0 * w;
}

}  // namespace

double zj_snapToZero(double value) { return std::fabs(value) < 1e-8 ? 0.0 : value; }

zj_BVHMotion::zj_BVHMotion() { clear(); }

zj_BVHMotion::~zj_BVHMotion() { clear(); }

void zj_BVHMotion::clear() {
    frameTime = 0.033;
    currentFrame = 0;
    frameCount = 0;
    // Children first, so no model is left pointing at a deleted parent while it goes.
    while (!joints.empty()) joints.pop_back();
    names.clear();
    offsets.clear();
    kinds.clear();
    positions.clear();
    angles.clear();
    jointMap.clear();
    channels.clear();
    fileBytes = 0;
}

bool zj_BVHMotion::readFile(const std::string& fileName) {
    clear();
    // The lines as readLine gives them, kept as views into one copy of their text.
    std::string text;
    std::vector<std::pair<size_t, size_t>> spans;
    {
        zj_FilePtr in(std::fopen(fileName.c_str(), "r"));
        if (!in) return false;
        zj_detail::LineReader reader(in.get());
        text.reserve(size_t(reader.streamSize()));
        std::string_view line;
        while (reader.next(65535, line)) {
            spans.emplace_back(text.size(), line.size());
            text += line;
        }
        fileBytes = text.size();
    }
    std::vector<std::string_view> lines;
    lines.reserve(spans.size());
    for (const std::pair<size_t, size_t>& span : spans)
        lines.push_back(std::string_view(text).substr(span.first, span.second));
    const int n = int(lines.size());
    for (int b = 0; b < n; ++b) {
        if (holds(lines[size_t(b)], "HIERARCHY")) {
            int c = readHierarchy(lines, b);
            if (c < 1) {
                clear();
                return false;
            }
            b += c;
        }
        if (b < n && holds(lines[size_t(b)], "MOTION")) {
            int c = readMotion(lines, b);
            if (c < 1) {
                clear();
                return false;
            }
            b += c;
        }
    }
    return true;
}

int zj_BVHMotion::addJoint(const std::string& name, int kind, zj_Model* parent) {
    joints.emplace_back(new zj_Model());
    zj_Model* model = joints.back().get();
    if (parent) model->setParent(parent, false);
    names.push_back(name);
    offsets.emplace_back();
    kinds.push_back(kind);
    jointMap[name] = model;
    return int(joints.size()) - 1;
}

int zj_BVHMotion::readHierarchy(const std::vector<std::string_view>& lines, int start) {
    const int n = int(lines.size());
    std::vector<int> stack;
    int i = start + 1;
    while (i < n) {
        const std::string_view line = lines[size_t(i)];
        int kind;
        std::string name;
        if (holds(line, "ROOT")) {
            kind = Root;
            name = std::string(zj_detail::firstToken(after(line, "ROOT")));
        } else if (holds(line, "JOINT")) {
            kind = Joint;
            name = std::string(zj_detail::firstToken(after(line, "JOINT")));
        } else if (holds(line, "End")) {
            kind = EndSite;
            name = "End Site";
        } else if (holds(line, "MOTION")) {
            break;
        } else {
            ++i;
            continue;
        }

        // A JOINT or End Site outside every open block (after the braces closed the root, or
        // before any ROOT) has no parent to hang from: the hierarchy is broken.
        if (kind != Root && stack.empty()) return 0;
        zj_Model* parent = kind == Root ? nullptr : joints[size_t(stack.back())].get();
        int joint = addJoint(name, kind, parent);
        stack.push_back(joint);

        int offsetLine = findLine(lines, i + 1, "OFFSET");
        if (offsetLine < 0) return 0;
        zj_detail::TokenCursor rest(after(lines[size_t(offsetLine)], "OFFSET"));
        double xyz[3];
        for (double& value : xyz) {
            const std::string_view token = rest.next();
            if (token.empty() || !toValue(token, value)) return 0;
        }
        offsets[size_t(joint)] = zj_Vector(xyz[0], xyz[1], xyz[2]);
        joints[size_t(joint)]->glSetPosition(offsets[size_t(joint)]);

        if (kind == EndSite) {
            // The closing braces of an End Site and of the blocks around it end branches.
            i = offsetLine + 1;
            while (i < n && holds(lines[size_t(i)], "}")) {
                if (!stack.empty()) stack.pop_back();
                ++i;
            }
        } else {
            int channelLine = readChannels(lines, offsetLine);
            if (channelLine < 0) return 0;
            i = channelLine + 1;
        }
    }
    // A MOTION line straight after HIERARCHY leaves the section empty: nothing consumed.
    return i < n && i == start + 1 ? 0 : i - start;
}

int zj_BVHMotion::readChannels(const std::vector<std::string_view>& lines, int index) {
    int at = findLine(lines, index + 1, "CHANNELS");
    if (at < 0) return -1;
    const int joint = int(joints.size()) - 1;
    zj_detail::TokenCursor rest(after(lines[size_t(at)], "CHANNELS"));
    for (std::string_view token = rest.next(); !token.empty(); token = rest.next()) {
        for (int code = 0; code < 6; ++code)
            if (token == kChannelNames[code]) channels.emplace_back(joint, code);
    }
    return at;
}

int zj_BVHMotion::readMotion(const std::vector<std::string_view>& lines, int start) {
    const int n = int(lines.size());
    int framesLine = findLine(lines, start + 1, "Frames");
    if (framesLine < 0) return 0;
    std::string text(after(lines[size_t(framesLine)], "Frames"));
    replaceChars(&text, ":", " ");
    int count = parseInt(text);

    int timeLine = findLine(lines, framesLine + 1, "Frame Time");
    if (timeLine < 0) return 0;
    text = std::string(after(lines[size_t(timeLine)], "Frame Time"));
    replaceChars(&text, ":", " ");
    double time = parseDouble(text);

    // Counts from the file: every frame needs a line of its own, and the samples must stay in
    // proportion to the file before anything is allocated.
    if (count < 0 || count > n - 1 - timeLine || !std::isfinite(time)) return 0;
    uint64_t budget = std::max(kMinSampleBudget, uint64_t(fileBytes) * kSamplesPerFileByte);
    if (uint64_t(joints.size()) * uint64_t(count) > budget) return 0;

    frameCount = count;
    frameTime = time;
    currentFrame = 0;
    // Each frame appends one sample per joint, so the lists are written once, not filled
    // first and then overwritten.
    positions.assign(joints.size(), std::vector<zj_Vector>());
    angles.assign(joints.size(), std::vector<zj_Angle>());
    for (size_t k = 0; k < joints.size(); ++k) {
        positions[k].reserve(size_t(count));
        angles[k].reserve(size_t(count));
    }
    for (int f = 0; f < count; ++f)
        if (!readFrame(lines[size_t(timeLine + 1 + f)], f)) return 0;
    return timeLine + count - start;
}

bool zj_BVHMotion::readFrame(std::string_view line, int f) {
    const size_t frame = size_t(f);
    for (size_t k = 0; k < joints.size(); ++k) {
        positions[k].push_back(offsets[k]);
        angles[k].emplace_back(0, 0, 0);
    }
    if (channels.empty()) return true;

    zj_detail::TokenCursor rest(line);
    int joint = channels.front().first;
    double head = 0, pitch = 0, bank = 0;
    std::vector<int> order;  // rotation axes in channel order: 0 = X, 1 = Y, 2 = Z
    order.reserve(3);

    // Turns the default direction and up vector by the joint's rotations, last recorded
    // first, so the channel order Z X Y gives Rz . Rx . Ry for column vectors.
    auto finish = [&]() {
        if (order.empty()) return;
        double d[3] = {0, 0, -1};
        double u[3] = {0, 1, 0};
        for (size_t r = order.size(); r-- > 0;) {
            const int axis = order[r];
            const double angle = axis == 0 ? pitch : axis == 1 ? head : bank;
            const double c = std::cos(angle), s = std::sin(angle);
            turn(axis, c, s, d);
            turn(axis, c, s, u);
        }
        zj_MatrixAdmin::vectorsToAngle(angles[size_t(joint)][frame], zj_Vector(d[0], d[1], d[2]),
                                       zj_Vector(u[0], u[1], u[2]));
    };

    for (const std::pair<int, int>& channel : channels) {
        const std::string_view token = rest.next();
        double value;
        if (token.empty() || !toValue(token, value)) return false;
        if (channel.first != joint) {
            finish();
            joint = channel.first;
            order.clear();
            head = pitch = bank = 0;
        }
        zj_Vector& p = positions[size_t(joint)][frame];
        switch (channel.second) {
        case XPosition: p.x = value; break;
        case YPosition: p.y = value; break;
        case ZPosition: p.z = value; break;
        case XRotation:
            pitch = value * kPi / 180;
            order.push_back(0);
            break;
        case YRotation:
            head = value * kPi / 180;
            order.push_back(1);
            break;
        case ZRotation:
            bank = value * kPi / 180;
            order.push_back(2);
            break;
        default: break;
        }
    }
    finish();
    return true;
}

void zj_BVHMotion::applyFrame(int f) {
    for (size_t i = 0; i < joints.size(); ++i) {
        // A HIERARCHY after the MOTION section adds joints without frames.
        if (i >= positions.size() || size_t(f) >= positions[i].size()) continue;
        joints[i]->glSetPosition(positions[i][size_t(f)]);
        joints[i]->glAngle(angles[i][size_t(f)]);
    }
}

int zj_BVHMotion::nextFrame() {
    if (frameCount <= 0) return currentFrame;
    applyFrame(currentFrame);
    if (++currentFrame >= frameCount) currentFrame = 0;
    return currentFrame;
}

void zj_BVHMotion::setFrame(int f) {
    if (frameCount <= 0) return;
    if (f < 0) f = 0;
    if (f >= frameCount) f = frameCount - 1;
    currentFrame = f;
    applyFrame(f);
}

zj_Model* zj_BVHMotion::getJointModel(int i) const {
    return i >= 0 && i < int(joints.size()) ? joints[size_t(i)].get() : nullptr;
}

std::string zj_BVHMotion::getJointName(int i) const {
    return i >= 0 && i < int(names.size()) ? names[size_t(i)] : std::string();
}

int zj_BVHMotion::getJointKind(int i) const {
    return i >= 0 && i < int(kinds.size()) ? kinds[size_t(i)] : -1;
}

zj_Vector zj_BVHMotion::getJointOffset(int i) const {
    return i >= 0 && i < int(offsets.size()) ? offsets[size_t(i)] : zj_Vector();
}

zj_Model* zj_BVHMotion::findJoint(const std::string& name) const {
    auto it = jointMap.find(name);
    return it == jointMap.end() ? nullptr : it->second;
}
