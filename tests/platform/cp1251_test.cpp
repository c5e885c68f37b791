// SPDX-FileCopyrightText: 2026 Зельтавир developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/cp1251.h"

#include <gtest/gtest.h>

namespace zelt::os {
namespace {

// All 256 byte values must survive both paths: the string one through UTF-8 and the single code
// point one. So no byte may decode to something that encodes back as '?' or as a different byte.
TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::optional<std::string> back = Utf8ToCp1251Exact(Cp1251ToUtf8(byte));
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, byte) << "byte " << b;
    EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(b))), b) << "byte " << b;
  }
}

// The rows cover ASCII, both ends of the Cyrillic block and single slots in between. 0x98 is
// expected to decode to U+0098, a C1 control, so that slot still has a character and can
// round-trip in the test above.
TEST(Cp1251, BytesDecodeToTheCodePagesCharacters) {
  struct Row {
    unsigned char byte;
    char32_t ch;
  };
  const Row rows[] = {
      {0x41, U'A'}, {0x80, U'Ђ'}, {0x88, U'€'}, {0x98, U'\u0098'}, {0xA0, U'\u00A0'},
      {0xA5, U'Ґ'}, {0xA8, U'Ё'}, {0xB2, U'І'}, {0xB8, U'ё'},      {0xB9, U'№'},
      {0xBF, U'ї'}, {0xC0, U'А'}, {0xDF, U'Я'}, {0xE0, U'а'},      {0xFF, U'я'},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Cp1251ToUnicode(row.byte), row.ch) << "byte " << int{row.byte};
  }
}

TEST(Cp1251, LiteralOperatorGivesCodePageBytes) {
  EXPECT_EQ("Зельтавир"_cp, "\xC7\xE5\xEB\xFC\xF2\xE0\xE2\xE8\xF0");
  EXPECT_EQ(Cp1251ToUtf8("\xC7\xE5\xEB\xFC\xF2\xE0\xE2\xE8\xF0"), "Зельтавир");
}

// The lossy form puts one '?' for each unmappable character or malformed sequence, while the Exact
// form rejects the whole input. A cut-off sequence swallows only its own bytes, so the following
// 'z' survives.
TEST(Cp1251, UnrepresentableOrMalformedInputBecomesQuestionMark) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string lossy;
  };
  const Row rows[] = {
      {"cjk", "a中b", "a?b"},
      {"emoji", "x😀y", "x?y"},
      {"latin_with_accent", "é", "?"},
      {"invalid_lead_byte", "x\xFFy", "x?y"},
      {"lone_continuation", "\x80z", "?z"},
      {"truncated_sequence", "\xE2\x82z", "?z"},
      {"truncated_at_end", "z\xD0", "z?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf8ToCp1251(row.utf8), row.lossy);
    EXPECT_EQ(Utf8ToCp1251Exact(row.utf8), std::nullopt);
  }
}

// The lossy form may emit only question marks here, in any number, since the count per bad
// sequence is not fixed. An empty result would also pass.
TEST(Cp1251, OverlongAndSurrogateFormsAreRejected) {
  // Decoded naively these would give '/', 'A' or a surrogate; none may pass as a character.
  for (const char* bad : {"\xC0\xAF", "\xE0\x81\x81", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_EQ(Utf8ToCp1251Exact(bad), std::nullopt) << bad;
    EXPECT_EQ(Utf8ToCp1251(bad).find_first_not_of('?'), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace zelt::os
