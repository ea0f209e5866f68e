#include "pack/sort_name.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/kit_text.h"

namespace voziza {
namespace {

int sign(int value) {
  return (value > 0) - (value < 0);
}

// The packers' order: byte by byte as unsigned values, the start of a longer
// text first; std::string compares so.
TEST(SortNameTest, OrdersAsTheTextsCompareOverTheirFirst20Characters) {
  const struct {
    const char* a;
    const char* b;
  } cases[] = {
      {"ANN", "ANNA"},
      {"", "A"},
      {"ZOE", "\x80LF"},
      {"ABC.ZIP", "abc.zip"},
      {"12-30-92", "01-05-93"},
      {"SAME", "SAME"},
      {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTV"},
  };
  for (const auto& c : cases) {
    std::string a = std::string(c.a).substr(0, 20);
    std::string b = std::string(c.b).substr(0, 20);
    EXPECT_EQ(SortName(c.a).compare(SortName(c.b)), sign(a.compare(b))) << c.a << " " << c.b;
  }
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string a;
    std::string b;
    // Few letters, so that long common starts are frequent.
    for (std::size_t i = random() % 22; i > 0; --i)
      a.push_back(static_cast<char>(random() % 3 == 0 ? 0x80 + random() % 3 : 'A' + random() % 2));
    b = a.substr(0, random() % (a.size() + 1));
    for (std::size_t i = random() % 4; i > 0; --i)
      b.push_back(static_cast<char>('A' + random() % 2));
    ASSERT_EQ(SortName(a).compare(SortName(b)), sign(a.substr(0, 20).compare(b.substr(0, 20))))
        << a << " " << b;
    ASSERT_EQ(SortName(a).text(), a.substr(0, 20));
  }
}

// Upper-casing a sort name is upper-casing its text: a-z only, every byte
// of the 20, the bytes next to the letters' range and those above 127 kept.
TEST(SortNameTest, UpperCasedIsTheNameOfTheUpperCasedText) {
  const char* texts[] = {"",
                         "all",
                         "@user",
                         "Olga Kent",
                         "`az{AZ@[",
                         "\xe4\x62\x63-xyz_12345678901234",
                         "mIxEd CaSe AnD mOrE tHaN tWeNtY"};
  for (const char* text : texts) {
    EXPECT_EQ(SortName(text).withUpperCase(), SortName::upperCased(text)) << text;
    EXPECT_EQ(SortName(text).withUpperCase().text(), upperCase(SortName(text).text())) << text;
  }
}

}  // namespace
}  // namespace voziza
