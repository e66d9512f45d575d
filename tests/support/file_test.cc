// Tests of file: opening and closing, text and binary writes and reads, raw
// values, and the path-based services.
#include "support/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "test_util.h"

namespace {

// Runs file objects and the static path functions against real files, using the fixture's own byte
// helpers to check what is on disk independently of the class. An object goes from closed,
// FM_NONE, to one open mode and back. That mode decides the layout of a text: bare characters when
// written and quoted texts when read in the text modes, a length followed by characters in the
// binary ones. Failures come back as values, and the codes differ: open() gives 1 for success,
// renameFile() 0.
class FileTest : public TempDirTest {};

TEST_F(FileTest, NewFileIsClosed) {
  file f;
  EXPECT_EQ(f.getMode(), FM_NONE);
  EXPECT_FALSE(f.isOpen());
  // With no stream there is nothing to read, so a loop that runs until the end of the file stops
  // at once.
  EXPECT_TRUE(f.endOfFile());
  f.close();
  EXPECT_EQ(f.getMode(), FM_NONE);
}

TEST_F(FileTest, OpenInEachMode) {
  writeBytes("existing", "data");
  const struct {
    FMODE mode;
    const char* name;
    // 1 or 0, as open() returns it. FM_NONE is refused even for an existing file, and writing
    // creates a missing file but not a missing directory.
    int result;
  } cases[] = {{FM_READ_BINARY, "existing", 1}, {FM_READ, "existing", 1},    {FM_WRITE_BINARY, "new1", 1},
               {FM_WRITE, "new2", 1},           {FM_READ, "missing", 0},     {FM_READ_BINARY, "missing", 0},
               {FM_NONE, "existing", 0},        {FM_WRITE, "no/such/dir", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " mode " << c.mode);
    file f;
    EXPECT_EQ(f.open(path(c.name), c.mode), c.result);
    // A failed open reports FM_NONE, not the mode that was asked for.
    EXPECT_EQ(f.getMode(), c.result ? c.mode : FM_NONE);
    EXPECT_EQ(f.isOpen(), c.result == 1);
    f.close();
    EXPECT_EQ(f.getMode(), FM_NONE);
    EXPECT_FALSE(f.isOpen());
    f.close();  // closing a closed file does nothing
  }
  file f;
  EXPECT_EQ(f.open(RString(), FM_WRITE), 0);
  EXPECT_EQ(f.open(RString(""), FM_WRITE), 0);
  EXPECT_EQ(f.getMode(), FM_NONE);
}

TEST_F(FileTest, FailedOpenInAMissingDirectoryLeavesTheFileClosed) {
  file f;
  EXPECT_EQ(f.open(path("absent/out.java"), FM_WRITE), 0);
  EXPECT_EQ(f.getMode(), FM_NONE);
  // A write on a closed file is dropped silently, so a caller that needs to know must check the
  // result of open().
  f.writeRString(RString("ignored"));
  f.close();
  EXPECT_EQ(f.getMode(), FM_NONE);
  EXPECT_EQ(file::fileExist(path("absent")), 0);
}

TEST_F(FileTest, TextWritesAreTheCharactersAsTheyAre) {
  file f;
  ASSERT_EQ(f.open(path("out.java"), FM_WRITE), 1);
  f.writeRString(RString("class A {\n"));
  f.writeRString(RString(""));
  // A default-constructed text writes nothing, just like an empty one, and no newline is added
  // between writes.
  f.writeRString(RString());
  f.writeRString(RString("}\n"));
  f.close();
  EXPECT_EQ(readBytes("out.java"), "class A {\n}\n");
}

TEST_F(FileTest, WritingAnEmptyTextWritesNothing) {
  file f;
  ASSERT_EQ(f.open(path("empty"), FM_WRITE), 1);
  f.writeRString(RString(""));
  f.close();
  EXPECT_EQ(file::getSizeInBytes(path("empty")), 0);
}

TEST_F(FileTest, WriteModeTruncates) {
  writeBytes("out", "old contents");
  file f;
  ASSERT_EQ(f.open(path("out"), FM_WRITE), 1);
  f.writeRString(RString("new"));
  f.close();
  // The new text is shorter than the old on purpose: without truncation the file would read "new
  // contents".
  EXPECT_EQ(readBytes("out"), "new");
}

TEST_F(FileTest, BinaryWritesPrefixTheLength) {
  file f;
  ASSERT_EQ(f.open(path("bin"), FM_WRITE_BINARY), 1);
  f.writeRString(RString("abc"));
  f.writeRString(RString(""));
  f.close();
  const int three = 3;
  const int zero = 0;
  // The length is an int in the machine's own byte order, taken here from memory in the same way.
  // An empty text still writes its length, so the file has 4 + 3 + 4 = 11 bytes.
  std::string expected(reinterpret_cast<const char*>(&three), 4);
  expected += "abc";
  expected.append(reinterpret_cast<const char*>(&zero), 4);
  EXPECT_EQ(readBytes("bin"), expected);
}

TEST_F(FileTest, BinaryTextsReadBack) {
  {
    // The block ends the writer's life, which flushes and closes the file before it is opened for
    // reading.
    file out;
    ASSERT_EQ(out.open(path("bin"), FM_WRITE_BINARY), 1);
    out.writeRString(RString("first"));
    out.writeRString(RString(""));
    // 1023 characters is the longest text that reads back; the next test shows a length of 1024
    // being refused.
    out.writeRString(RString(std::string(1023, 'x').c_str()));
  }
  file in;
  ASSERT_EQ(in.open(path("bin"), FM_READ_BINARY), 1);
  EXPECT_TRUE(HasText(in.readRString(), "first"));
  EXPECT_TRUE(HasText(in.readRString(), ""));
  EXPECT_TRUE(HasText(in.readRString(), std::string(1023, 'x').c_str()));
  EXPECT_TRUE(HasText(in.readRString(), ""));  // no length left to read
  EXPECT_TRUE(in.endOfFile());
}

TEST_F(FileTest, BinaryLengthsOutOfRangeCountAsZero) {
  // 1024 is the first length above the limit. After a refused length the reader stands right
  // behind its four bytes, so the characters that follow are read as whatever comes next.
  for (int length : {1024, -1, 100000}) {
    SCOPED_TRACE(length);
    std::string bytes(reinterpret_cast<const char*>(&length), 4);
    bytes += "text";
    writeBytes("bin", bytes);
    file in;
    ASSERT_EQ(in.open(path("bin"), FM_READ_BINARY), 1);
    EXPECT_TRUE(HasText(in.readRString(), ""));
    EXPECT_EQ(in.readChar(), 't');  // nothing but the length was consumed
  }
}

TEST_F(FileTest, BinaryTextShorterThanItsLengthGivesWhatIsThere) {
  // The length promises 10 characters and the file holds 3; the text is cut to those 3 and not
  // rejected.
  const int length = 10;
  std::string bytes(reinterpret_cast<const char*>(&length), 4);
  bytes += "abc";
  writeBytes("bin", bytes);
  file in;
  ASSERT_EQ(in.open(path("bin"), FM_READ_BINARY), 1);
  EXPECT_TRUE(HasText(in.readRString(), "abc"));
}

TEST_F(FileTest, TextReadsTakeQuotedTexts) {
  // A text read skips ahead to an opening quote and takes what follows up to the closing one, or
  // to the end of the file if there is none. An empty result can therefore mean either "" in the
  // file or no quote left.
  writeBytes("quoted", "name = \"first\" and \"\" then \"unterminated tail");
  file in;
  ASSERT_EQ(in.open(path("quoted"), FM_READ), 1);
  EXPECT_TRUE(HasText(in.readRString(), "first"));
  EXPECT_TRUE(HasText(in.readRString(), ""));
  EXPECT_TRUE(HasText(in.readRString(), "unterminated tail"));
  EXPECT_TRUE(HasText(in.readRString(), ""));
}

TEST_F(FileTest, TextReadsStopAfter1023Characters) {
  // Of the 1030 characters between the quotes the first 1023 are returned; the limit is the same
  // as for binary texts.
  writeBytes("long", "\"" + std::string(1030, 'y') + "\"");
  file in;
  ASSERT_EQ(in.open(path("long"), FM_READ), 1);
  EXPECT_TRUE(HasText(in.readRString(), std::string(1023, 'y').c_str()));
}

TEST_F(FileTest, ReadOnAClosedFileGivesNull) {
  file f;
  // Null, not empty: this tells a closed file from an open one that has run out, which gives an
  // empty text.
  EXPECT_TRUE(HasText(f.readRString(), nullptr));
  EXPECT_EQ(f.readInt(), 0);
  EXPECT_EQ(f.readChar(), '\0');
}

TEST_F(FileTest, RawValuesRoundTrip) {
  {
    file out;
    ASSERT_EQ(out.open(path("raw"), FM_WRITE_BINARY), 1);
    out.writeInt(-123456);
    out.writeFloat(2.5f);
    out.writeDouble(-1e300);
    out.writeChar('Q');
    out.writeInt(7);
  }
  // Raw values have no length or padding between them: int 4, float 4, double 8, char 1 and int 4
  // make 21 bytes.
  EXPECT_EQ(file::getSizeInBytes(path("raw")), 4 + 4 + 8 + 1 + 4);
  file in;
  ASSERT_EQ(in.open(path("raw"), FM_READ_BINARY), 1);
  EXPECT_EQ(in.readInt(), -123456);
  // The value's bytes are stored unchanged, so exact comparison is right for the float and the
  // double.
  EXPECT_EQ(in.readFloat(), 2.5f);
  EXPECT_EQ(in.readDouble(), -1e300);
  EXPECT_EQ(in.readChar(), 'Q');
  // The last int is still unread here. Since 0 is also a legal value, a reader needs endOfFile()
  // to tell a failed read from a stored zero.
  EXPECT_FALSE(in.endOfFile());
  EXPECT_EQ(in.readInt(), 7);
  // Past the end every read fails and gives 0.
  EXPECT_EQ(in.readInt(), 0);
  EXPECT_TRUE(in.endOfFile());
  EXPECT_EQ(in.readFloat(), 0.0f);
  EXPECT_EQ(in.readDouble(), 0.0);
  EXPECT_EQ(in.readChar(), '\0');
}

TEST_F(FileTest, PartialRawReadGivesZero) {
  writeBytes("short", "ab");
  file in;
  ASSERT_EQ(in.open(path("short"), FM_READ_BINARY), 1);
  // Two bytes cannot fill an int; the result is 0 and not a value made from the part that was
  // read.
  EXPECT_EQ(in.readInt(), 0);
}

TEST_F(FileTest, DestructorFlushesAndClosesAnOpenFile) {
  {
    file f;
    ASSERT_EQ(f.open(path("left-open"), FM_WRITE), 1);
    f.writeRString(RString("kept"));
  }
  // Nobody called close(), so the text can be on disk only because the destructor flushed it.
  EXPECT_EQ(readBytes("left-open"), "kept");
}

TEST_F(FileTest, MoveHandsTheStreamOver) {
  file first;
  ASSERT_EQ(first.open(path("moved"), FM_WRITE), 1);
  file second(std::move(first));
  // The source of a move must look closed, since two objects owning one stream would both close
  // it.
  EXPECT_EQ(first.getMode(), FM_NONE);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(second.getMode(), FM_WRITE);
  second.writeRString(RString("a"));
  file third;
  ASSERT_EQ(third.open(path("other"), FM_WRITE), 1);
  third.writeRString(RString("other"));
  third = std::move(second);  // closes "other" first
  // Read while third is already on another stream, which shows that the assignment flushed and
  // closed its old one.
  EXPECT_EQ(readBytes("other"), "other");
  third.writeRString(RString("b"));
  third.close();
  // Both gave their stream away, so closing them has no effect. The "a" went through second and
  // the "b" through third into the same stream, hence "ab".
  first.close();
  second.close();
  EXPECT_EQ(readBytes("moved"), "ab");
}

TEST_F(FileTest, ReopeningClosesThePreviousStream) {
  file f;
  ASSERT_EQ(f.open(path("one"), FM_WRITE), 1);
  f.writeRString(RString("1"));
  ASSERT_EQ(f.open(path("two"), FM_WRITE), 1);
  // f is still open, on "two", so the text of "one" is on disk only if reopening closed that
  // stream.
  EXPECT_EQ(readBytes("one"), "1");
  EXPECT_EQ(f.open(path("missing/x"), FM_WRITE), 0);
  // A failed reopen does not fall back to "two": the previous stream is given up before the new
  // one is tried.
  EXPECT_EQ(f.getMode(), FM_NONE);
}

TEST_F(FileTest, FileExistForEveryKindOfName) {
  writeBytes("plain", "x");
  ASSERT_EQ(mkdir((_root + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink("nowhere", (_root + "/dangling").c_str()), 0);
  // Directories count as existing. A link is followed, so one whose target is missing does not.
  const struct {
    RString path;
    int expected;
  } cases[] = {{path("plain"), 1},    {path("sub"), 1}, {path("missing"), 0},
               {path("dangling"), 0}, {RString(""), 0}, {RString(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.path));
    EXPECT_EQ(file::fileExist(c.path), c.expected);
  }
}

TEST_F(FileTest, RenameFile) {
  writeBytes("old", "contents");
  EXPECT_EQ(file::renameFile(path("old"), path("new")), 0);
  EXPECT_EQ(file::fileExist(path("old")), 0);
  EXPECT_EQ(readBytes("new"), "contents");
  // The source has already gone, so renaming it again fails.
  EXPECT_EQ(file::renameFile(path("old"), path("again")), -1);
  EXPECT_EQ(file::renameFile(path("new"), path("missing/dir/x")), -1);
  EXPECT_EQ(file::renameFile(RString(), path("x")), -1);
  // The failed move into a missing directory left the file under its present name.
  EXPECT_EQ(file::fileExist(path("new")), 1);
}

TEST_F(FileTest, SizeInBytes) {
  writeBytes("five", "12345");
  writeBytes("empty", "");
  // -1 marks a file that cannot be measured, which keeps it apart from an empty one with size 0.
  EXPECT_EQ(file::getSizeInBytes(path("five")), 5);
  EXPECT_EQ(file::getSizeInBytes(path("empty")), 0);
  EXPECT_EQ(file::getSizeInBytes(path("missing")), -1);
  EXPECT_EQ(file::getSizeInBytes(RString()), -1);
}

// Runs the body with the time zone set to UTC, restoring it afterwards.
class UtcFileTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    const char* zone = std::getenv("TZ");
    _hadZone = zone != nullptr;
    // Copied before setenv(), which may invalidate the pointer getenv() returned. The separate
    // flag tells an unset variable from one set to an empty text.
    if (_hadZone) _zone = zone;
    setenv("TZ", "UTC0", 1);
    // Makes the C library take up the changed variable; TearDown() needs the same call after
    // restoring it.
    tzset();
  }
  void TearDown() override {
    if (_hadZone) {
      setenv("TZ", _zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    FileTest::TearDown();
  }
  bool _hadZone = false;
  std::string _zone;
};

TEST_F(UtcFileTest, DateOfLastModificationInAsctimeLayout) {
  // The layout pads a one-digit day with a blank, as in "Sep  9", and ends in a newline. One case
  // has such a day and the other has two digits.
  const struct {
    time_t when;
    const char* text;
  } cases[] = {{1000000000, "Sun Sep  9 01:46:40 2001\n"}, {1700000000, "Tue Nov 14 22:13:20 2023\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeBytes("dated", "x");
    // Access time first, then modification time; only the second matters to the test.
    const struct utimbuf times = {c.when, c.when};
    ASSERT_EQ(utime((_root + "/dated").c_str(), &times), 0);
    EXPECT_TRUE(HasText(file::getDateOfLastModification(path("dated")), c.text));
  }
  EXPECT_TRUE(HasText(file::getDateOfLastModification(path("missing")), "??"));
  EXPECT_TRUE(HasText(file::getDateOfLastModification(RString()), "??"));
}

TEST_F(FileTest, DestroyRemovesAnExistingFile) {
  writeBytes("doomed", "x");
  file::destroy(path("doomed"));
  EXPECT_EQ(file::fileExist(path("doomed")), 0);
  file::destroy(path("doomed"));  // nothing there: no effect
  file::destroy(RString());
  EXPECT_EQ(file::fileExist(path("doomed")), 0);
}

TEST_F(FileTest, ReadAllFile) {
  writeBytes("text", "line 1\nline 2\n");
  // The explicit length, 6 + 1 + 5 = 12, is needed to get the zero byte and the tail into the
  // file. The text read back ends at that zero.
  writeBytes("zero", std::string("before\0after", 12));
  writeBytes("empty", "");
  ASSERT_EQ(mkdir((_root + "/sub").c_str(), 0700), 0);
  // An empty file gives an empty text, while a missing file, a directory or a null path gives
  // null.
  const struct {
    RString path;
    const char* expected;
  } cases[] = {{path("text"), "line 1\nline 2\n"}, {path("zero"), "before"}, {path("empty"), ""},
               {path("missing"), nullptr},         {path("sub"), nullptr},   {RString(), nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.path));
    EXPECT_TRUE(HasText(file::readAllFile(c.path), c.expected));
  }
  // Far above the 1023 characters of readRString(), to show that reading a whole file is not bound
  // by that limit.
  const std::string big(200000, 'b');
  writeBytes("big", big);
  EXPECT_EQ(file::readAllFile(path("big")).get_length(), 200000);
}

TEST_F(FileTest, MoveAndCopyDoNothing) {
  writeBytes("source", "x");
  file::move(path("source"), path("moved"));
  file::copy(path("source"), path("copied"));
  EXPECT_EQ(file::fileExist(path("source")), 1);
  EXPECT_EQ(file::fileExist(path("moved")), 0);
  EXPECT_EQ(file::fileExist(path("copied")), 0);
}

}  // namespace
