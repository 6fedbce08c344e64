// The help file reader: what a good file gives, and a clear reason with its line for a damaged one.
#include <gtest/gtest.h>

#include <string>

#include "shell/help/help_file.h"

namespace {

// Two topics with CR LF line ends. @contents and the jump to Main both name a topic that comes
// later, so names can be resolved only once the whole text has been read. Backslashes are doubled
// for C++: the parser sees \{ and \=.
const char kGood[] =
    "; a comment\r\n"
    "@help Sample Help\r\n"
    "@contents main\r\n"
    "\r\n"
    "@topic first 7\r\n"
    "@title First Things\r\n"
    "@keywords alpha; Beta ;; gamma\r\n"
    "One line\r\n"
    "  and its second line.\r\n"
    "\r\n"
    "= A **heading**\r\n"
    "- an item with a {jump|Main}\r\n"
    "  going on\r\n"
    "\r\n"
    "Escaped \\{ \\} \\*\\* and **bold** text.\r\n"
    "\\= not a heading\r\n"
    "\r\n"
    "@topic main\r\n"
    "See {the first topic|first} and {more|first}.\r\n";

TEST(HelpFileReader, ReadsTopicsTitlesContextsKeywordsAndBlocks) {
    help::HelpFile file;
    std::string error;
    // The asserts here and on the sizes below stop the test before it indexes a topic, block or
    // run that is not there.
    ASSERT_TRUE(help::ParseHelpFile(kGood, &file, &error)) << error;
    EXPECT_EQ(file.title, "Sample Help");
    ASSERT_EQ(file.topics.size(), 2u);
    // Topics are known by their index in file order, so main, the second, is 1. FindContext,
    // FindName and a run's jump use the same numbering, with -1 from FindContext for none.
    EXPECT_EQ(file.contents, 1);
    EXPECT_EQ(file.FindContext(7), 0);
    EXPECT_EQ(file.FindContext(0), -1);  // the second topic has no context number
    EXPECT_EQ(file.FindName("MAIN"), 1);

    const help::Topic& first = file.topics[0];
    EXPECT_EQ(first.title, "First Things");
    // Blanks around a keyword are trimmed, the empty one between the two semicolons is dropped,
    // and the letters keep their case.
    EXPECT_EQ(first.keywords, (std::vector<std::string>{"alpha", "Beta", "gamma"}));
    ASSERT_EQ(first.blocks.size(), 4u);
    EXPECT_EQ(first.blocks[0].kind, help::Block::kParagraph);
    ASSERT_EQ(first.blocks[0].runs.size(), 1u);
    // Source lines of one paragraph are joined by a single blank, whatever the indent of the
    // second, and form one run.
    EXPECT_EQ(first.blocks[0].runs[0].text, "One line and its second line.");
    EXPECT_EQ(first.blocks[1].kind, help::Block::kHeading);
    // "A " is a plain run and "heading" a bold one: a run ends where the style changes.
    ASSERT_EQ(first.blocks[1].runs.size(), 2u);
    EXPECT_TRUE(first.blocks[1].runs[1].bold);

    const help::Block& item = first.blocks[2];
    EXPECT_EQ(item.kind, help::Block::kItem);
    // The runs are the text before the jump, the jump itself, and the continuation line, whose
    // joining blank goes to the run after the jump.
    ASSERT_EQ(item.runs.size(), 3u);
    EXPECT_EQ(item.runs[1].text, "jump");
    EXPECT_EQ(item.runs[1].jump, 1);  // names match without regard to case
    EXPECT_EQ(item.runs[2].text, " going on");

    // An escaped = is text, which the line before continues.
    const help::Block& text = first.blocks[3];
    // Joined first, so that the text is checked apart from how it is split; the three runs are the
    // text before the bold word, the word, and the rest.
    std::string joined;
    for (const help::Run& run : text.runs) joined += run.text;
    EXPECT_EQ(joined, "Escaped { } ** and bold text. = not a heading");
    ASSERT_EQ(text.runs.size(), 3u);
    EXPECT_TRUE(text.runs[1].bold);
    EXPECT_EQ(text.runs[1].text, "bold");

    const help::Topic& main = file.topics[1];
    EXPECT_EQ(main.title, "main");  // no @title: the name
    ASSERT_EQ(main.blocks.size(), 1u);
    // The runs are "See ", the jump, " and ", the jump and ".", so the jumps stand at 1 and 3, and
    // both lead to topic 0.
    EXPECT_EQ(main.blocks[0].runs[1].jump, 0);
    EXPECT_EQ(main.blocks[0].runs[3].jump, 0);
    // The plain text is the title, a blank line and the blocks, without the markup of jumps, and
    // with CR LF ends.
    EXPECT_EQ(file.Text(1), "main\r\n\r\nSee the first topic and more.\r\n");
}

TEST(HelpFileReader, WithoutContentsTheFirstTopicIsTheContents) {
    help::HelpFile file;
    std::string error;
    // Lines may end in a bare LF, and a topic may have no text at all, as a has here.
    ASSERT_TRUE(help::ParseHelpFile("@help H\n@topic a\n@topic b 1\ntext\n", &file, &error)) << error;
    EXPECT_EQ(file.contents, 0);
    EXPECT_EQ(file.FindContext(1), 1);
}

TEST(HelpFileReader, NumberedItemsKeepTheirNumbers) {
    help::HelpFile file;
    std::string error;
    ASSERT_TRUE(help::ParseHelpFile("@help H\n@topic a\n1. first\n12. second\n1234. text\n1.5 text\n", &file, &error))
        << error;
    const std::vector<help::Block>& blocks = file.topics[0].blocks;
    ASSERT_EQ(blocks.size(), 2u);  // four digits or no blank after the stop: text of the item before
    EXPECT_EQ(blocks[0].number, "1.");
    EXPECT_EQ(blocks[1].kind, help::Block::kItem);
    EXPECT_EQ(blocks[1].number, "12.");
    EXPECT_EQ(blocks[1].runs[0].text, "second 1234. text 1.5 text");
    // In plain text the number is put back before its item with one blank, and a blank line parts
    // the items although the source has none between them.
    EXPECT_EQ(file.Text(0), "a\r\n\r\n1. first\r\n\r\n12. second 1234. text 1.5 text\r\n");
}

// The name becomes part of the test's name, so it may hold only letters and digits and must be
// unique. The text is a std::string because one case holds a zero byte.
struct Damaged {
    const char* name;
    std::string text;
    const char* error;  // the reason given, whole
};

class DamagedHelpFile : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedHelpFile, IsRefusedWithItsReason) {
    help::HelpFile file;
    // Filled beforehand to show that a refused file leaves the result empty and does not keep what
    // an earlier one put there.
    file.title = "left over";
    std::string error;
    EXPECT_FALSE(help::ParseHelpFile(GetParam().text, &file, &error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(file.topics.empty());
    EXPECT_TRUE(file.title.empty());
}

const std::string kHead = "@help H\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedHelpFile,
    ::testing::Values(
        Damaged{"Empty", "", "the file is empty, or not a help file"},
        Damaged{"OnlyComments", "; nothing\n\n", "the file is empty, or not a help file"},
        Damaged{"NotAHelpFile", "[Colors]\ntop=RED\n",
                "line 1: the file does not begin with @help; it is not a help file"},
        Damaged{"Binary", std::string("@help H\n\0\x01\x02", 11), "the file is not a text file"},
        Damaged{"TooLarge", kHead + std::string(help::kMaxHelpFileSize, 'x'), "the file is larger than 1 MB"},
        Damaged{"NoTopics", kHead + "; none\n", "the file has no topics"},
        Damaged{"TextBeforeTopic", kHead + "hello\n", "line 2: text before the first @topic"},
        Damaged{"UnknownLine", kHead + "@topic a\n@colour red\n", "line 3: unknown line @colour"},
        Damaged{"SecondHelp", kHead + "@help again\n", "line 2: a second @help line"},
        Damaged{"TopicWithoutName", kHead + "@topic\n", "line 2: @topic gives no name"},
        Damaged{"BadName", kHead + "@topic a/b\n", "line 2: the topic name \"a/b\" holds a character names may not"},
        Damaged{"SameName", kHead + "@topic a\n@topic A\n", "line 3: a second topic named \"A\""},
        Damaged{"SameContext", kHead + "@topic a 2\n@topic b 2\n", "line 3: a second topic with context number 2"},
        Damaged{"ContextNotANumber", kHead + "@topic a two\n", "line 2: \"two\" is not a context number"},
        Damaged{"ContextTooLarge", kHead + "@topic a 4294967296\n",
                "line 2: the context number 4294967296 is too large"},
        Damaged{"SecondTitle", kHead + "@topic a\n@title x\n@title y\n", "line 4: a second @title in this topic"},
        Damaged{"LongTitle", kHead + "@topic a\n@title " + std::string(129, 't') + "\n",
                "line 3: the title is longer than 128 characters"},
        Damaged{"JumpToNowhere", kHead + "@topic a\nsee {b|nowhere}\n",
                "line 3: a jump to \"nowhere\", which is not a topic of this file"},
        Damaged{"JumpNotClosed", kHead + "@topic a\nsee {b|a\n", "line 3: a jump not closed with }"},
        Damaged{"JumpWithoutTarget", kHead + "@topic a\nsee {b}\n", "line 3: a jump without its target: {text|topic}"},
        Damaged{"JumpWithoutText", kHead + "@topic a\nsee {|a}\n", "line 3: a jump without text"},
        Damaged{"NestedJump", kHead + "@topic a\nsee {b {c|a}|a}\n", "line 3: a { inside a jump"},
        Damaged{"StrayBrace", kHead + "@topic a\nsee }\n", "line 3: a } without its {"},
        Damaged{"BoldNotClosed", kHead + "@topic a\n**bold\nstill\n\nnext\n",
                "line 5: bold text (**) is not closed at the end of its paragraph"},
        Damaged{"ContentsAfterTopic", kHead + "@topic a\n@contents a\n",
                "line 3: @contents belongs before the first @topic"},
        Damaged{"ContentsToNowhere", kHead + "@contents z\n@topic a\n",
                "line 2: @contents names \"z\", which is not a topic of this file"}),
    [](const ::testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

}  // namespace
