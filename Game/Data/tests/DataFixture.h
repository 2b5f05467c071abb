#pragma once
// Shared pieces of the game data tests: the fixture XML set, its image, and byte builders for
// records written by hand.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "engine/ObString.h"
#include "testing/ByteBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game_data_test
{

inline std::string FixtureFolder()
{
    return std::string(OB_TEST_DATA_DIR) + "/fixture";
}

inline std::vector<uint8_t> ConvertFixture()
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(game::ConvertDescriptionsToBytes({FixtureFolder()}, image, error)) << error;
    return image;
}

// A master holding a copy of bytes, sized exactly, so that AddressSanitizer sees any read past it.
inline std::unique_ptr<game::CMasterParser> MasterOn(std::vector<uint8_t> bytes)
{
    auto master = game::BuildStaticDataParsers();
    master->SetImage(game::DescriptionImage::FromBytes(std::move(bytes)));
    return master;
}

inline ob::ShortString Key(const char* text)
{
    return ob::ShortString(text);
}

// A 96-byte string record as the image stores one set from a value.
inline void NameRecord(testing_support::ByteBuilder& b, const std::string& text)
{
    b.U16(static_cast<uint16_t>(text.size()))
        .U16(88)
        .U16(ob::ShortString::Hash(text.data(), text.size()))
        .U16(0)
        .FixedText(text, 88);
}

// A string field never given a value: all zero but the capacity.
inline void UnsetRecord(testing_support::ByteBuilder& b)
{
    b.U16(0).U16(88).U16(0).U16(0).Zeros(88);
}

} // namespace game_data_test
