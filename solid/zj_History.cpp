/*
 * Records commands and their typed arguments on five parallel stacks. Each command stores the
 * stack sizes at its Open, so its arguments of one type run up to the next command's start. Open
 * steps the current index forward and truncates everything after it, the pushes append only while
 * a command is open, and Close ends the recording. Reads, marks, undo and redo refuse while a
 * command is open. Undo and redo only move the index, so the tail's arguments stay stored until
 * the next Open.
 */
#include "solid/zj_History.h"

#include <utility>

#include "core/zj_ErrorLog.h"

namespace {

// Default-built, with op code -1 and every start 0; failed command reads return a copy of it.
const zj_HistoryCommand kNullCommand;

// The argument range [begin, end) of command i on one stack: up to the same start of
// command i + 1, or to the end of the stack for the last command of the list.
template <class Start>
std::pair<std::size_t, std::size_t> argRange(const std::vector<zj_HistoryCommand>& commands, std::size_t i,
                                             std::size_t stackSize, Start start) {
    // Example: int starts 0, 2 and 5 with 7 ints give command 1 the range [2, 5) and command 2 the
    // range [5, 7).
    std::size_t begin = std::size_t(start(commands[i]));
    std::size_t end = i + 1 < commands.size() ? std::size_t(start(commands[i + 1])) : stackSize;
    // The two clamps keep the range inside the stack and never inverted, so an inconsistent start
    // prints an empty range instead of reading past the end.
    if (end > stackSize) end = stackSize;
    if (begin > end) begin = end;
    return {begin, end};
}

}  // namespace

void zj_History::Init() {
    commands.clear();
    bools.clear();
    ints.clear();
    vecs.clear();
    doubles.clear();
    strs.clear();
    current = -1;
    open = false;
}

bool zj_History::Open(int opCode) {
    // The open flag is checked before current moves, so a refused Open changes nothing.
    if (open) return false;
    ++current;
    open = true;
    std::size_t index = std::size_t(current);
    // Example: with 5 commands and current 1 after an undo, the new index is 2; the stacks are cut
    // to command 2's starts, commands 2 to 4 are dropped, and the new command lands at index 2.
    if (index < commands.size()) {
        // Cut every stack back to where the dropped commands' arguments began.
        const zj_HistoryCommand& first = commands[index];
        bools.resize(std::size_t(first.getBoolStart()));
        ints.resize(std::size_t(first.getIntStart()));
        vecs.resize(std::size_t(first.getVecStart()));
        doubles.resize(std::size_t(first.getDoubleStart()));
        strs.resize(std::size_t(first.getStrStart()));
        commands.resize(index);
    }
    // Taken after any truncation, so the new command's arguments begin exactly at the current
    // stack tops.
    zj_HistoryCommand c(opCode);
    c.setBoolStart(int(bools.size()));
    c.setIntStart(int(ints.size()));
    c.setVecStart(int(vecs.size()));
    c.setDoubleStart(int(doubles.size()));
    c.setStrStart(int(strs.size()));
    commands.push_back(c);
    return true;
}

bool zj_History::Close() {
    if (!open) return false;
    open = false;
    return true;
}

// True, after reporting, when a command is open; callers then return their fallback value.
bool zj_History::reportOpen(const char* method, int code) const {
    if (!open) return false;
    zj_reportError("zj_History", method, code, "Command Open Error.");
    return true;
}

void zj_History::PushBool(bool b) {
    if (!open) {
        zj_reportError("zj_History", "PushBool", 1, "Command Open Error.");
        return;
    }
    bools.push_back(b ? 1 : 0);
}

void zj_History::PushInt(int i) {
    if (!open) {
        zj_reportError("zj_History", "PushInt", 1, "Command Open Error.");
        return;
    }
    ints.push_back(i);
}

void zj_History::PushVec(zj_Vector v) {
    if (!open) {
        zj_reportError("zj_History", "PushVec", 1, "Command Open Error.");
        return;
    }
    vecs.push_back(v);
}

void zj_History::PushDouble(double d) {
    if (!open) {
        zj_reportError("zj_History", "PushDouble", 1, "Command Open Error.");
        return;
    }
    doubles.push_back(d);
}

void zj_History::PushStr(std::string s) {
    if (!open) {
        zj_reportError("zj_History", "PushStr", 1, "Command Open Error.");
        return;
    }
    strs.push_back(std::move(s));
}

int zj_History::GetComIndex() const {
    if (reportOpen("GetComIndex", 1)) return -1;
    return current;
}

zj_HistoryCommand zj_History::GetCom() const {
    if (reportOpen("GetCom", 1)) return kNullCommand;
    if (current == -1) {
        zj_reportError("zj_History", "GetCom", 2, "Stack Empty Error.");
        return kNullCommand;
    }
    return commands[std::size_t(current)];
}

zj_HistoryCommand zj_History::GetCom(int i) const {
    if (reportOpen("GetCom", 3)) return kNullCommand;
    // Indices above current are refused even when the command is still stored in the redo tail.
    if (current == -1 || i < 0 || i > current) {
        zj_reportError("zj_History", "GetCom", 4, "Stack OverFlow Error.");
        return kNullCommand;
    }
    return commands[std::size_t(i)];
}

// The position is absolute: argument k of command c is read at c.getBoolStart() + k.
bool zj_History::GetBool(unsigned position) const {
    if (reportOpen("GetBool", 1)) return true;
    if (position >= bools.size()) {
        zj_reportError("zj_History", "GetBool", 2, "Stack OverFlow Error.");
        return true;
    }
    return bools[position] == 1;
}

int zj_History::GetInt(unsigned position) const {
    if (reportOpen("GetInt", 1)) return -1;
    if (position >= ints.size()) {
        zj_reportError("zj_History", "GetInt", 2, "Stack OverFlow Error.");
        return -1;
    }
    return ints[position];
}

zj_Vector zj_History::GetVec(unsigned position) const {
    if (reportOpen("GetVec", 1)) return zj_Vector();
    if (position >= vecs.size()) {
        zj_reportError("zj_History", "GetVec", 2, "Stack OverFlow Error.");
        return zj_Vector();
    }
    return vecs[position];
}

double zj_History::GetDouble(unsigned position) const {
    if (reportOpen("GetDouble", 1)) return 0.0;
    if (position >= doubles.size()) {
        zj_reportError("zj_History", "GetDouble", 2, "Stack OverFlow Error.");
        return 0.0;
    }
    return doubles[position];
}

std::string zj_History::GetStr(unsigned position) const {
    if (reportOpen("GetStr", 1)) return std::string();
    if (position >= strs.size()) {
        zj_reportError("zj_History", "GetStr", 2, "Stack OverFlow Error.");
        return std::string();
    }
    return strs[position];
}

void zj_History::SetMark(bool mark) {
    if (reportOpen("SetMark", 1)) return;
    if (current == -1) return;
    commands[std::size_t(current)].setMark(mark);
}

bool zj_History::GetMarkStatus() const {
    if (reportOpen("GetMarkStatus", 1)) return false;
    if (current == -1) return false;
    return commands[std::size_t(current)].getMark();
}

bool zj_History::Undo() {
    if (reportOpen("Undo", 1)) return false;
    // Only the index moves; the command and its arguments stay stored for Redo.
    if (current == -1) return false;
    --current;
    return true;
}

bool zj_History::Undo(int n) {
    if (reportOpen("Undo", 2)) return false;
    if (n < 0) n = 0;  // a negative count would move forward past the tail's end
    // Example: at current 2, Undo(5) clamps n to 3 and leaves current at -1.
    if (n > current) n = current + 1;
    current -= n;
    return true;
}

bool zj_History::Redo() {
    if (reportOpen("Redo", 1)) return false;
    if (current + 1 >= int(commands.size())) return false;
    ++current;
    return true;
}

bool zj_History::Redo(int n) {
    if (reportOpen("Redo", 2)) return false;
    if (n < 0) n = 0;
    // The number of stored commands after current; e.g. 5 commands at current 1 give room 3, so
    // Redo(10) stops at 4.
    long room = long(commands.size()) - current - 1;
    if (long(n) > room) n = int(room);
    current += n;
    return true;
}

void zj_History::Print() const {
    // Prints only the commands in effect, not the redo tail.
    for (int i = 0; i <= current; ++i) {
        const std::size_t k = std::size_t(i);
        zj_printf("Com[%d] (%d) = ", i, commands[k].getOpCode());

        auto b =
            argRange(commands, k, bools.size(), [](const zj_HistoryCommand& c) { return c.getBoolStart(); });
        std::string text = "\tBool = (";
        for (std::size_t j = b.first; j < b.second; ++j) {
            if (j > b.first) text += ", ";
            text += bools[j] == 1 ? "t" : "f";
        }
        zj_putMessage(text + ")");

        auto n =
            argRange(commands, k, ints.size(), [](const zj_HistoryCommand& c) { return c.getIntStart(); });
        text = "\tInt = (";
        for (std::size_t j = n.first; j < n.second; ++j) {
            if (j > n.first) text += ", ";
            text += zj_formatString("%d", ints[j]);
        }
        zj_putMessage(text + ")");

        auto v =
            argRange(commands, k, vecs.size(), [](const zj_HistoryCommand& c) { return c.getVecStart(); });
        text = "\tVec = (";
        for (std::size_t j = v.first; j < v.second; ++j) {
            if (j > v.first) text += ", ";
            text += zj_formatString("(%g, %g, %g)", vecs[j].x, vecs[j].y, vecs[j].z);
        }
        zj_putMessage(text + ");");

        auto d = argRange(commands, k, doubles.size(),
                          [](const zj_HistoryCommand& c) { return c.getDoubleStart(); });
        text = "\tdouble = (";
        for (std::size_t j = d.first; j < d.second; ++j) {
            if (j > d.first) text += ", ";
            text += zj_formatString("%f", doubles[j]);
        }
        zj_putMessage(text + ");");

        auto s =
            argRange(commands, k, strs.size(), [](const zj_HistoryCommand& c) { return c.getStrStart(); });
        text = "\tString = (";
        for (std::size_t j = s.first; j < s.second; ++j) {
            if (j > s.first) text += ", ";
            text += strs[j];
        }
        zj_putMessage(text + ");");
    }
}

void zj_History::PrintSize() const {
    zj_printf("ComSize = %d", int(commands.size()));
    zj_printf("boolSize = %d", int(bools.size()));
    zj_printf("intSize = %d", int(ints.size()));
    zj_printf("vecSize = %d", int(vecs.size()));
}
