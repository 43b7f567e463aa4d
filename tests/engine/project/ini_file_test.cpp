#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/project/ini_file.h"

using namespace pelko;

TEST(IniInt, DecimalHexAndEverythingElse)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"16777215", 16777215}, {"-1", -1},
        {"0x10", 16},           {"0X1f", 31},
        {" 42 ", 42},           {"0xFFFFFFFF", -1},
        {"4294967295", -1},     {"yes", std::nullopt},
        {"", std::nullopt},     {"12abc", std::nullopt},
        {"0x", std::nullopt},   {"0xG1", std::nullopt},
        {"-", std::nullopt},    {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseIniInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IniFile, NamesIgnoreCaseAndValuesAreTrimmedAndLimited)
{
    const std::string longValue(3000, 'x');
    IniFile ini = IniFile::parse("[Files]\nFile_1 = /a b/c.png \nleft_1=0x10\nLong=" + longValue + "\n");
    EXPECT_EQ(ini.getString("files", "FILE_1", ""), "/a b/c.png");
    EXPECT_EQ(ini.getInt("FILES", "Left_1", 0), 16);
    EXPECT_EQ(ini.getInt("Files", "Missing", 7), 7);
    EXPECT_EQ(ini.getString("Files", "Long", "").size(), IniFile::kMaxValueLength);
    EXPECT_TRUE(ini.hasKey("files", "file_1"));
    EXPECT_FALSE(ini.hasKey("Main", "file_1"));
    EXPECT_EQ(ini.keys("Files"), (std::vector<std::string>{"File_1", "left_1", "Long"}));
}

TEST(IniFile, WritingKeepsEverythingElse)
{
    const std::string original =
        "; made by hand\n[Main]\nVersion=old\nOwner=me\n\n[Mine]\nkeep=1\n[Parameters]\nWidth=5\n";
    IniFile ini = IniFile::parse(original);
    ini.setString("Main", "Version", "Pelko v.2.2");
    ini.eraseSection("parameters");
    ini.setInt("Parameters", "Width", 320);
    ini.setInt("Parameters", "Height", -1);
    ini.setString("Main", "Added", "yes");
    EXPECT_EQ(ini.text(),
              "; made by hand\n[Main]\nVersion=Pelko v.2.2\nOwner=me\nAdded=yes\n\n[Mine]\nkeep=1\n"
              "[Parameters]\nWidth=320\nHeight=-1\n");
    // a value can never start a new line
    ini.setString("Mine", "keep", "a\nb");
    EXPECT_EQ(ini.getString("Mine", "keep", ""), "a b");
}

TEST(IniFile, SaveReplacesTheFileWholeAndKeepsCrLf)
{
    const auto dir = std::filesystem::temp_directory_path() / "pelko_ini_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "p.mcp").string();
    {
        std::ofstream(path, std::ios::binary) << "[A]\r\nk=1\r\n";
    }
    IniFile ini = IniFile::load(path);
    ini.setInt("A", "j", 2);
    ini.save(path);
    EXPECT_EQ(IniFile::load(path).text(), "[A]\r\nk=1\r\nj=2\r\n");
    {
        std::ofstream(path, std::ios::binary)
            << "; mine\r\n[Files]\r\nx=1\r\n[A]\r\nk=1\r\n[files]\r\ny=2\r\n";
    }
    IniFile without = IniFile::loadWithout(path, "FILES");
    EXPECT_EQ(without.text(), "; mine\r\n[A]\r\nk=1\r\n");
    without.setInt("Files", "z", 3);
    EXPECT_EQ(without.text(), "; mine\r\n[A]\r\nk=1\r\n[Files]\r\nz=3\r\n");
    EXPECT_TRUE(IniFile::load((dir / "none.mcp").string()).text().empty());
    EXPECT_THROW(ini.save((dir / "no" / "such" / "dir.mcp").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

// Written lines are kept in blocks: many lines, and a line longer than a
// block, come back whole and in order, in the text and in the saved file.
TEST(IniFile, ManyAndLongWrittenLinesSurviveTheirBlocks)
{
    IniFile ini;
    const std::string longValue(3 << 20, 'v');
    std::string want = "[A]\n";
    for (int i = 0; i < 120000; ++i) {
        const std::string value = i == 70000 ? longValue : std::to_string(i * 7);
        ini.setString("A", "Key_" + std::to_string(i), value);
        want += "Key_" + std::to_string(i) + "=" + value + "\n";
    }
    EXPECT_EQ(ini.getString("A", "key_119999", ""), std::to_string(119999 * 7));
    EXPECT_TRUE(ini.text() == want);
    const auto path = std::filesystem::temp_directory_path() / "pelko_ini_blocks.mcp";
    ini.save(path.string());
    EXPECT_TRUE(IniFile::load(path.string()).text() == want);
    std::filesystem::remove(path);
}

// Sections are indexed when first looked in: whatever the order of the
// lookups and writes, the first of a repeated key counts, a section split
// in two parts is one, and keys written later are found.
TEST(IniFile, LookupsInAnyOrderSeeTheFirstOfAKey)
{
    IniFile ini = IniFile::parse("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nj=4\nk=5\n");
    EXPECT_EQ(ini.getInt("B", "k", 0), 3);
    ini.setString("C", "new", "6");
    EXPECT_EQ(ini.getInt("A", "K", 0), 1);
    EXPECT_EQ(ini.getInt("A", "j", 0), 4);
    EXPECT_EQ(ini.getInt("C", "new", 0), 6);
    ini.setInt("B", "more", 7);
    ini.setInt("A", "k", 9);
    EXPECT_EQ(ini.getInt("A", "k", 0), 9);
    EXPECT_EQ(ini.getInt("B", "more", 0), 7);
    EXPECT_EQ(ini.text(), "[A]\nk=9\nk=2\n[B]\nk=3\nmore=7\n[a]\nj=4\nk=5\n[C]\nnew=6\n");
}

// Reading without a section gives the lines of reading whole and dropping
// it, whatever the line ends, at the end of the file and within lines.
TEST(IniFile, LoadWithoutASectionIsLoadThenErase)
{
    const auto dir = std::filesystem::temp_directory_path() / "pelko_ini_without_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "p.mcp").string();
    const std::string big(100000, 'v');  // lines across read blocks
    for (const std::string& text :
         std::vector<std::string>{"a=1\r\r\n[Files]\r\nx=1\r\nb=2\r", "[Files]\nx=1\r\n[A]\nk=1",
                                  "[files\nx=1\n[A]\r\nk=" + big + "\n", "no end\r",
                                  "[A]\nk=" + big + "\r\n[FILES]\ny=" + big, ""}) {
        {
            std::ofstream(path, std::ios::binary) << text;
        }
        IniFile whole = IniFile::load(path);
        whole.eraseSection("Files");
        EXPECT_EQ(IniFile::loadWithout(path, "Files").text(), whole.text()) << text.substr(0, 40);
    }
    std::filesystem::remove_all(dir);
}
