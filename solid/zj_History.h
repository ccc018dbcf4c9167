#pragma once

#include <string>
#include <vector>

#include "core/zj_Vector.h"

// One recorded operation: its op code and where its arguments begin on each of the five
// typed stacks of the history. Its arguments of a type end where the next command's begin.
class zj_HistoryCommand {
public:
    explicit zj_HistoryCommand(int opCode = -1) : opCode(opCode) {}

    int getOpCode() const { return opCode; }
    void setOpCode(int c) { opCode = c; }
    int getBoolStart() const { return boolStart; }
    void setBoolStart(int s) { boolStart = s; }
    int getIntStart() const { return intStart; }
    void setIntStart(int s) { intStart = s; }
    int getVecStart() const { return vecStart; }
    void setVecStart(int s) { vecStart = s; }
    int getDoubleStart() const { return doubleStart; }
    void setDoubleStart(int s) { doubleStart = s; }
    int getStrStart() const { return strStart; }
    void setStrStart(int s) { strStart = s; }
    // The end of one user-level step, for undo and redo to a mark.
    bool getMark() const { return mark; }
    void setMark(bool m) { mark = m; }

private:
    int opCode;
    int boolStart = 0;
    int intStart = 0;
    int vecStart = 0;
    int doubleStart = 0;
    int strStart = 0;
    bool mark = false;
};

// A solid's log of recorded Euler operations. The commands up to and including the
// current index are in effect; those behind it are the redo tail, dropped by the next Open.
// Recording is Open(op code), the pushes of its arguments, Close; reading takes a command
// and then its arguments by absolute stack position. Failures are reported under
// "zj_History" and answer the fallbacks below; the history knows nothing of topology.
class zj_History {
public:
    zj_History() { Init(); }
    ~zj_History() { Init(); }

    // Empty and idle, current index -1.
    void Init();
    // Starts a command after the current one, dropping the redo tail with its arguments.
    // False (nothing reported) when a command is already open.
    bool Open(int opCode);
    // False when no command is open.
    bool Close();

    // Append to a stack; reported and ignored without an open command.
    void PushBool(bool b);
    void PushInt(int i);
    void PushVec(zj_Vector v);
    void PushDouble(double d);
    void PushStr(std::string s);

    // -1 while a command is open.
    int GetComIndex() const;
    // The current command; the null command (op code -1) when open or empty.
    zj_HistoryCommand GetCom() const;
    // Command i for 0 <= i <= current index only; the null command otherwise.
    zj_HistoryCommand GetCom(int i) const;

    // Values by absolute position; while open or out of range: true, -1, (0, 0, 0), 0.0 and
    // "". Positions compare unsigned, so a negative one is out of range.
    bool GetBool(unsigned position) const;
    int GetInt(unsigned position) const;
    zj_Vector GetVec(unsigned position) const;
    double GetDouble(unsigned position) const;
    std::string GetStr(unsigned position) const;

    // Marks the current command; nothing at -1.
    void SetMark(bool mark);
    // The current command's mark; false at -1.
    bool GetMarkStatus() const;

    // Back by one; false at -1.
    bool Undo();
    // Back by n, not below -1; true.
    bool Undo(int n);
    // Forward by one; false at the last command.
    bool Redo();
    // Forward by n, not past the last command; true.
    bool Redo(int n);

    int getCommandCount() const { return int(commands.size()); }
    bool isOpen() const { return open; }

    void Print() const;
    void PrintSize() const;

private:
    bool reportOpen(const char* method, int code) const;

    std::vector<zj_HistoryCommand> commands;
    std::vector<unsigned char> bools;
    std::vector<int> ints;
    std::vector<zj_Vector> vecs;
    std::vector<double> doubles;
    std::vector<std::string> strs;
    int current = -1;
    bool open = false;
};
