// The PO reader: what translators' tools write is read, anything else is refused by line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "../hostile/HostileFile.h"
#include "platform/i18n/PoFile.h"

namespace {

// One text with what a translator's tool may write. Comments, the previous msgid after #| and the
// obsolete entry after #~ are skipped, strings on following lines are joined, and a flag list may
// hold fuzzy among others. The entry after the obsolete one follows without a blank line and must
// still be read.
TEST(PoFile, ReadsHeaderEntriesContinuationsEscapesAndFlags) {
    const char* text =
        "# translator comment\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Language: pt_BR\\n\"\n"
        "\"X-Language-Name: Portuguese (Brazil)\\n\"\n"
        "\n"
        "#. where it is shown\n"
        "#: src/level/LevelController.cpp:12\n"
        "msgid \"Tap To Restart\"\n"
        "msgstr \"Toque para \"\n"
        "\"reiniciar\"\n"
        "\n"
        "#, fuzzy, c-format\n"
        "#| msgid \"Old\"\n"
        "msgid \"Quit Text\"\n"
        "msgstr \"Linha 1\\nDiz \\\"sim\\\"\\t\\\\\"\n"
        "\n"
        "#~ msgid \"Gone\"\n"
        "#~ msgstr \"Foi\"\n"
        "msgid \"Empty\"\n"
        "msgstr \"\"\n";
    PoParseResult r = PoFile::Parse(text, "pt_BR.po");
    // The message after << is evaluated only on failure, which is when the error is there to be
    // read.
    ASSERT_TRUE(r.catalog) << r.error->text();
    const PoCatalog& c = *r.catalog;
    EXPECT_EQ(c.headerField("Language"), "pt_BR");
    EXPECT_EQ(c.headerField("X-Language-Name"), "Portuguese (Brazil)");
    // A header field that is absent reads as empty and is no error.
    EXPECT_EQ(c.headerField("Missing"), "");
    // The header, whose msgid is empty, is kept apart from the messages, and the obsolete entry is
    // dropped, so three remain.
    ASSERT_EQ(c.messages.size(), 3u);
    EXPECT_EQ(c.messages[0].msgid, "Tap To Restart");
    EXPECT_EQ(c.messages[0].msgstr, "Toque para reiniciar");
    EXPECT_EQ(c.messages[0].line, 9);
    EXPECT_FALSE(c.messages[0].fuzzy);
    EXPECT_EQ(c.messages[1].msgstr, "Linha 1\nDiz \"sim\"\t\\");
    EXPECT_TRUE(c.messages[1].fuzzy);
    EXPECT_FALSE(c.messages[2].fuzzy) << "the flag belongs to one entry only";
    // An empty msgstr is kept as it is; the reader does not treat it as a fault.
    EXPECT_EQ(c.messages[2].msgstr, "");
}

TEST(PoFile, CrLfLinesAndAByteOrderMarkAreAccepted) {
    // The three bytes in front are the UTF-8 byte order mark. A carriage return left at the end of
    // a line would count as text after the closing quote. The file has no header entry, which the
    // reader also accepts.
    PoParseResult r = PoFile::Parse("\xEF\xBB\xBFmsgid \"A\"\r\nmsgstr \"B\"\r\n", "win.po");
    ASSERT_TRUE(r.catalog) << r.error->text();
    ASSERT_EQ(r.catalog->messages.size(), 1u);
    EXPECT_EQ(r.catalog->messages[0].msgstr, "B");
}

TEST(PoFile, MalformedFilesAreRefusedNamingFileLineAndFault) {
    struct Case {
        const char* text;
        // The line where the fault is noticed, counted from 1, or 0 when it concerns the file as a
        // whole.
        int line;
        const char* fault;
    };
    const Case cases[] = {
        {"msgid \"A\"\nmsgstr \"B\n", 2, "no closing quote"},
        {"msgid \"A\"\nmsgstr \"B\" x\n", 2, "after the closing quote"},
        {"msgid \"A\"\nmsgstr \"\\q\"\n", 2, "unknown escape"},
        {"msgid \"A\"\n\nmsgid \"B\"\nmsgstr \"\"\n", 2, "has no msgstr"},
        {"msgid \"A\"\n", 2, "has no msgstr"},
        {"msgstr \"B\"\n", 1, "msgstr without a msgid"},
        {"msgctxt \"menu\"\nmsgid \"A\"\nmsgstr \"B\"\n", 1, "msgctxt"},
        {"msgid \"A\"\nmsgid_plural \"As\"\nmsgstr[0] \"B\"\n", 2, "plural"},
        {"msgid \"A\"\nmsgstr \"B\"\nmsgid \"A\"\nmsgstr \"C\"\n", 3, "given twice"},
        {"msgid \"A\"\nmsgstr \"B\"\n\nmsgid \"\"\nmsgstr \"Language: de\\n\"\n", 6, "header entry"},
        {"msgid \"\"\nmsgstr \"no colon here\\n\"\n", 3, "Field: value"},
        {"msgid A\nmsgstr \"B\"\n", 1, "double quotes"},
        {"\"stray\"\n", 1, "outside any msgid"},
        {"msgstring \"B\"\n", 1, "unknown keyword"},
        {"msgid \"A\"\nmsgstr \"\xC3\x28\"\n", 0, "UTF-8"},
    };
    for (const Case& c : cases) {
        PoParseResult r = PoFile::Parse(c.text, "bad.po");
        // A refused file gives an error and no catalog, not even the entries read before the
        // fault.
        ASSERT_FALSE(r.catalog) << c.text;
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_EQ(r.error->line, c.line) << c.text << " -> " << r.error->text();
        EXPECT_NE(r.error->what.find(c.fault), std::string::npos) << c.text << " -> " << r.error->text();
        // rfind with position 0 looks only at the start, so this means that the text begins with
        // the file's name.
        EXPECT_EQ(r.error->text().rfind("bad.po", 0), 0u) << r.error->text();
    }
}

TEST(PoFile, AMissingFileIsAnErrorNamingIt) {
    PoParseResult r = PoFile::Read("/nonexistent/xx.po");
    ASSERT_TRUE(r.error);
    // The full text is compared: without a line to blame, the path is followed by the fault and no
    // number.
    EXPECT_EQ(r.error->text(), "/nonexistent/xx.po: does not exist");
}

// A translation folder is a packager's or a modder's: what lies there under a .po
// name is refused before it is read, so a FIFO never blocks and a huge file never fills memory.
TEST(PoFile, WhatIsNotASmallRegularFileIsRefusedBeforeItIsRead) {
    struct Row {
        const char* name;
        HostileFile::Kind kind;
        const char* fault;
    };
    const Row cases[] = {
        {"a FIFO nobody writes", HostileFile::Kind::Fifo, "not a regular file"},
        {"a directory", HostileFile::Kind::Directory, "not a regular file"},
        {"one byte over the limit", HostileFile::Kind::Oversize, "the limit is"},
    };
    // The path has a folder of its own, since make() creates the parent and the last step removes
    // it with all it holds.
    const std::string path = (std::filesystem::path(::testing::TempDir()) /
                              ("pellimore-po-hostile-" + std::to_string(::getpid())) / "xx.po")
                                 .string();
    for (const auto& [name, kind, fault] : cases) {
        SCOPED_TRACE(name);
        // The oversize file is one byte longer than MAX_FILE_BYTES, the smallest size that must be
        // refused. The text is empty because these kinds do not use it.
        HostileFile::make(path, {name, kind, ""}, PoFile::MAX_FILE_BYTES);
        PoParseResult r = PoFile::Read(path);
        EXPECT_FALSE(r.catalog);
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->line, 0);
        // The ": " directly after the path shows that no line number was put between them.
        EXPECT_EQ(r.error->text().rfind(path + ": ", 0), 0u) << r.error->text();
        EXPECT_NE(r.error->what.find(fault), std::string::npos) << r.error->text();
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

}  // namespace
