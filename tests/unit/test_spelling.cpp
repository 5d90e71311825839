// No text of the program (its sources, whose string literals are every text
// it draws or prints, and the README) holds a word misspelt in a known way.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Misspellings seen in this program's texts, then common English ones, then
// words of other languages that slipped into messages.
const std::set<std::string> misspelt = {
    "atention", "aplication", "toogle", "togle",
    "accross", "acess", "adress", "allready", "alot", "apropriate", "arguement", "begining", "beleive", "calender",
    "cancelation", "colum", "comming", "commited", "completly", "definately", "dependant", "desctination",
    "diferent", "dissapear", "enviroment", "existant", "explicitely", "fiel", "foward", "heigth", "hiearchy",
    "identifer", "immediatly", "independant", "informations", "lenght", "loosing", "mesage", "neccessary",
    "nonexistant", "occured", "occurence", "optionnal", "overriden", "palete", "pallete", "pallette", "paramter",
    "permision", "posible", "prefered", "previouly", "proccess", "recieve", "recomend", "refered", "seperate",
    "sucess", "succesful", "successfull", "suport", "teh", "threshhold", "transparant", "unkown", "untill",
    "usefull", "wich", "widht", "writting",
    "crear", "textura", "problemes", "amb", "fichero", "archivo", "guardar", "abrir",
};

std::vector<fs::path> programTexts()
{
    const fs::path root = KORVANE_SOURCE_DIR;
    std::vector<fs::path> files = {root / "README.md"};
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            files.push_back(entry.path());
    }
    return files;
}

// Words of letters only, lower case; "Atention" in "Atention/OK" or
// "showAtention" counts too, so the parts of a camelCase name are words.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            out.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalpha(c)) {
            flush();
            continue;
        }
        const bool upper = std::isupper(c) != 0;
        const bool previousLower = i > 0 && std::islower(static_cast<unsigned char>(text[i - 1])) != 0;
        if (upper && previousLower)
            flush();
        word += char(std::tolower(c));
    }
    flush();
    return out;
}

}  // namespace

TEST(Spelling, WordsAreSplitAtCaseChangesAndNonLetters)
{
    EXPECT_EQ(words("showAtention \"Atention !\" x2y"),
              (std::vector<std::string>{"show", "atention", "atention", "x", "y"}));
    EXPECT_EQ(words("UNSAVED data"), (std::vector<std::string>{"unsaved", "data"}));
}

TEST(Spelling, NoKnownMisspellingInTheProgramsTexts)
{
    const std::vector<fs::path> files = programTexts();
    ASSERT_GT(files.size(), 10u) << "the sources were not found under " << KORVANE_SOURCE_DIR;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            for (const std::string& word : words(line))
                EXPECT_EQ(misspelt.count(word), 0u) << file.string() << ":" << number << ": \"" << word << "\"";
    }
}
