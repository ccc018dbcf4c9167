/*
 * Tests zj_History, an undo stack of commands whose arguments live on separate stacks by type:
 * bool, int, vector, double and string. Each command records where its own arguments begin on each
 * stack. A command is opened, filled with Push calls and then closed. Pushes outside an open
 * command, reads while one is open, and reads past the end are each logged and answered with a
 * fixed fallback. Undo and Redo move the current index, and opening a command after an undo drops
 * the undone commands together with their arguments.
 */
#include "solid/zj_History.h"

#include <gtest/gtest.h>

#include "tests/core/LogCapture.h"

namespace {

// Records command op with the ints op*10 + i; for example op 4 with 5 ints pushes 40 to 44.
void record(zj_History& h, int op, int ints) {
    ASSERT_TRUE(h.Open(op));
    for (int i = 0; i < ints; ++i) h.PushInt(op * 10 + i);
    ASSERT_TRUE(h.Close());
}

TEST(ZjHistory, NewHistoryIsEmpty) {
    zj_History h;
    LogCapture log;
    EXPECT_EQ(h.GetComIndex(), -1);
    EXPECT_EQ(h.GetCom().getOpCode(), -1);
    EXPECT_EQ(log.take(), LogCapture::report("zj_History", "GetCom", 2, "Stack Empty Error."));
    EXPECT_FALSE(h.Undo());
    EXPECT_FALSE(h.Redo());
    EXPECT_FALSE(h.GetMarkStatus());
    // With no command recorded, setting the mark logs nothing.
    h.SetMark(true);
    EXPECT_EQ(log.take(), "");
}

TEST(ZjHistory, CommandsRememberWhereTheirArgumentsBegin) {
    zj_History h;
    record(h, 4, 5);
    record(h, 4, 5);
    EXPECT_EQ(h.GetComIndex(), 1);
    EXPECT_EQ(h.GetCom(0).getIntStart(), 0);
    zj_HistoryCommand second = h.GetCom();
    EXPECT_EQ(second.getOpCode(), 4);
    // The first command pushed 5 ints, so the second command's ints begin at 5, and position 9
    // holds its last int, 44.
    EXPECT_EQ(second.getIntStart(), 5);
    EXPECT_EQ(h.GetInt(unsigned(second.getIntStart())), 40);
    EXPECT_EQ(h.GetInt(9), 44);
    ASSERT_TRUE(h.Open(3));
    h.PushBool(false);
    h.PushBool(true);
    h.PushVec(zj_Vector(1, 2, 3));
    h.PushDouble(0.5);
    h.PushStr("s");
    h.Close();
    zj_HistoryCommand c = h.GetCom();
    // The third command pushes no ints, yet its int start is still recorded as 10, the size of the
    // int stack.
    EXPECT_EQ(c.getIntStart(), 10);
    EXPECT_FALSE(h.GetBool(unsigned(c.getBoolStart())));
    EXPECT_TRUE(h.GetBool(unsigned(c.getBoolStart() + 1)));
    EXPECT_EQ(h.GetVec(unsigned(c.getVecStart())), zj_Vector(1, 2, 3));
    EXPECT_EQ(h.GetDouble(unsigned(c.getDoubleStart())), 0.5);
    EXPECT_EQ(h.GetStr(unsigned(c.getStrStart())), "s");
}

TEST(ZjHistory, PushWithoutOpenIsReportedAndDropped) {
    zj_History h;
    LogCapture log;
    h.PushInt(3);
    h.PushBool(true);
    EXPECT_EQ(log.take(), LogCapture::report("zj_History", "PushInt", 1, "Command Open Error.") +
                              LogCapture::report("zj_History", "PushBool", 1, "Command Open Error."));
    // Each push was logged and dropped, Close without Open fails, and the empty command recorded
    // next leaves the int stack empty, so position 0 is out of range.
    EXPECT_FALSE(h.Close());
    record(h, 1, 0);
    EXPECT_EQ(h.GetInt(0), -1);
    EXPECT_EQ(log.take(), LogCapture::report("zj_History", "GetInt", 2, "Stack OverFlow Error."));
}

TEST(ZjHistory, OpenTwiceKeepsTheFirstCommandOpen) {
    zj_History h;
    EXPECT_TRUE(h.Open(5));
    // A second Open fails and changes nothing; the int pushed next belongs to command 5.
    EXPECT_FALSE(h.Open(6));
    h.PushInt(1);
    EXPECT_TRUE(h.Close());
    EXPECT_EQ(h.getCommandCount(), 1);
    EXPECT_EQ(h.GetCom().getOpCode(), 5);
}

TEST(ZjHistory, ReadsWhileOpenAreReportedWithFallbacks) {
    zj_History h;
    record(h, 1, 1);
    h.Open(2);
    LogCapture log;
    EXPECT_EQ(h.GetComIndex(), -1);
    EXPECT_EQ(h.GetCom().getOpCode(), -1);
    EXPECT_EQ(h.GetCom(0).getOpCode(), -1);
    EXPECT_TRUE(h.GetBool(0));
    EXPECT_EQ(h.GetInt(0), -1);
    EXPECT_EQ(h.GetVec(0), zj_Vector(0, 0, 0));
    EXPECT_EQ(h.GetDouble(0), 0.0);
    EXPECT_EQ(h.GetStr(0), "");
    EXPECT_FALSE(h.GetMarkStatus());
    h.SetMark(true);
    EXPECT_FALSE(h.Undo());
    EXPECT_FALSE(h.Undo(1));
    EXPECT_FALSE(h.Redo());
    EXPECT_FALSE(h.Redo(1));
    std::string text = log.take();
    // Each row pairs a method with the number its report carries, in the order of the calls above.
    const char* kMethods[][2] = {
        {"GetComIndex", "1"}, {"GetCom", "1"},    {"GetCom", "3"}, {"GetBool", "1"},       {"GetInt", "1"},
        {"GetVec", "1"},      {"GetDouble", "1"}, {"GetStr", "1"}, {"GetMarkStatus", "1"}, {"SetMark", "1"},
        {"Undo", "1"},        {"Undo", "2"},      {"Redo", "1"},   {"Redo", "2"}};
    std::string expected;
    for (const auto& m : kMethods)
        expected += LogCapture::report("zj_History", m[0], std::stoi(m[1]), "Command Open Error.");
    EXPECT_EQ(text, expected);
}

TEST(ZjHistory, UndoAndRedoByCountsAreClamped) {
    zj_History h;
    for (int op = 1; op <= 3; ++op) record(h, op, 1);
    // Counts past either end are clamped and still return true. Zero and negative counts return
    // true and leave the index unchanged, and Redo at the top returns false.
    EXPECT_TRUE(h.Undo(5));
    EXPECT_EQ(h.GetComIndex(), -1);
    EXPECT_TRUE(h.Undo(0));
    EXPECT_EQ(h.GetComIndex(), -1);
    EXPECT_TRUE(h.Redo(10));
    EXPECT_EQ(h.GetComIndex(), 2);
    EXPECT_FALSE(h.Redo());
    EXPECT_TRUE(h.Undo(-4));
    EXPECT_EQ(h.GetComIndex(), 2);
    EXPECT_TRUE(h.Undo());
    EXPECT_TRUE(h.Redo(-4));
    EXPECT_EQ(h.GetComIndex(), 1);
    EXPECT_TRUE(h.Redo());
    EXPECT_EQ(h.GetComIndex(), 2);
}

TEST(ZjHistory, OpenAfterUndoDropsTheRedoTailAndItsMark) {
    zj_History h;
    for (int op = 1; op <= 3; ++op) {
        record(h, op, 2);
        h.SetMark(true);
    }
    h.Undo(2);
    LogCapture log;
    // After Undo(2) the current index is 0, so reading command 2 counts as past the end.
    EXPECT_EQ(h.GetCom(2).getOpCode(), -1);
    EXPECT_EQ(log.take(), LogCapture::report("zj_History", "GetCom", 4, "Stack OverFlow Error."));
    record(h, 7, 1);
    // Recording after the undo drops commands 1 and 2 and their four ints, so the new command is
    // index 1 and its ints begin at 2. Its mark starts false, while command 0 keeps its own mark.
    EXPECT_EQ(h.getCommandCount(), 2);
    EXPECT_EQ(h.GetComIndex(), 1);
    EXPECT_FALSE(h.GetMarkStatus());
    zj_HistoryCommand c = h.GetCom();
    EXPECT_EQ(c.getOpCode(), 7);
    EXPECT_EQ(c.getIntStart(), 2);
    EXPECT_EQ(h.GetInt(2), 70);
    EXPECT_EQ(h.GetInt(3), -1);  // the dropped commands' arguments are gone
    EXPECT_FALSE(h.Redo());
    EXPECT_TRUE(h.GetCom(0).getMark());
}

TEST(ZjHistory, NegativePositionIsOutOfRange) {
    zj_History h;
    record(h, 1, 3);
    LogCapture log;
    // unsigned(-1) wraps to the largest value and is out of range; record pushes only ints, so
    // bool position 0 is also past the end.
    EXPECT_EQ(h.GetInt(unsigned(-1)), -1);
    EXPECT_TRUE(h.GetBool(0));
    EXPECT_EQ(log.take(), LogCapture::report("zj_History", "GetInt", 2, "Stack OverFlow Error.") +
                              LogCapture::report("zj_History", "GetBool", 2, "Stack OverFlow Error."));
}

TEST(ZjHistory, PrintListsArgumentsOfCommandsInEffect) {
    zj_History h;
    LogCapture log;
    h.Print();
    EXPECT_EQ(log.take(), "");
    record(h, 16, 0);
    h.Print();
    EXPECT_EQ(log.take(),
              "Com[0] (16) = \n\tBool = ()\n\tInt = ()\n\tVec = ();\n\tdouble = ();\n\tString = ();\n");
    h.Open(3);
    h.PushInt(1);
    h.PushInt(-2);
    h.PushBool(true);
    h.PushBool(false);
    h.PushVec(zj_Vector(1, 2.5, 3));
    h.PushVec(zj_Vector(0, 0, 0));
    h.PushDouble(0.25);
    h.PushStr("a");
    h.PushStr("b c");
    h.Close();
    record(h, 5, 1);
    h.Undo();
    // Print lists only the commands up to the current index, so the undone command 5 is missing.
    // Doubles are printed with six decimals.
    h.Print();
    EXPECT_EQ(log.take(),
              "Com[0] (16) = \n\tBool = ()\n\tInt = ()\n\tVec = ();\n\tdouble = ();\n\tString = ();\n"
              "Com[1] (3) = \n\tBool = (t, f)\n\tInt = (1, -2)\n\tVec = ((1, 2.5, 3), (0, 0, 0));\n"
              "\tdouble = (0.250000);\n\tString = (a, b c);\n");
    h.PrintSize();
    // PrintSize still counts the undone command, making 3. The int stack holds 1, -2 and 50, and
    // only the bool, int and vector sizes are printed.
    EXPECT_EQ(log.take(), "ComSize = 3\nboolSize = 2\nintSize = 3\nvecSize = 2\n");
}

TEST(ZjHistory, InitForgetsEverything) {
    zj_History h;
    record(h, 1, 4);
    h.Open(2);
    // Init also discards a command that is still open.
    h.Init();
    EXPECT_FALSE(h.isOpen());
    EXPECT_EQ(h.getCommandCount(), 0);
    EXPECT_EQ(h.GetComIndex(), -1);
    record(h, 3, 1);
    EXPECT_EQ(h.GetCom().getIntStart(), 0);
}

TEST(ZjHistory, OpenAfterUndoCutsEveryTypedStack) {
    zj_History h;
    record(h, 16, 0);
    ASSERT_TRUE(h.Open(3));
    h.PushInt(4);
    h.PushBool(false);
    h.PushVec(zj_Vector(1, 2, 3));
    h.PushDouble(0.5);
    h.PushStr("gone");
    ASSERT_TRUE(h.Close());
    ASSERT_TRUE(h.Undo());
    // Opening after the undo cuts every typed stack back to command 1's starts, which are all 0
    // here.
    ASSERT_TRUE(h.Open(1));
    ASSERT_TRUE(h.Close());
    LogCapture log;
    h.Print();
    EXPECT_EQ(log.take(),
              "Com[0] (16) = \n\tBool = ()\n\tInt = ()\n\tVec = ();\n\tdouble = ();\n\tString = ();\n"
              "Com[1] (1) = \n\tBool = ()\n\tInt = ()\n\tVec = ();\n\tdouble = ();\n\tString = ();\n");
    // Every argument of the undone command is gone from its stack.
    EXPECT_EQ(h.GetInt(0), -1);
    EXPECT_TRUE(h.GetBool(0));  // the fallback; the stored value was false
    EXPECT_EQ(h.GetVec(0), zj_Vector(0, 0, 0));
    EXPECT_EQ(h.GetDouble(0), 0.0);
    EXPECT_EQ(h.GetStr(0), "");
    const std::string overflow = "Stack OverFlow Error.";
    EXPECT_EQ(log.take(), LogCapture::report("zj_History", "GetInt", 2, overflow) +
                              LogCapture::report("zj_History", "GetBool", 2, overflow) +
                              LogCapture::report("zj_History", "GetVec", 2, overflow) +
                              LogCapture::report("zj_History", "GetDouble", 2, overflow) +
                              LogCapture::report("zj_History", "GetStr", 2, overflow));
    h.PrintSize();
    // Only the two commands in effect remain, and every typed stack is empty.
    EXPECT_EQ(log.take(), "ComSize = 2\nboolSize = 0\nintSize = 0\nvecSize = 0\n");
}

}  // namespace
