// The clipboard through SDL, once the video system is up (a headless window).
#include "framework/app/share/clipboard.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui/ui_fixture.h"

namespace {

class ClipboardTest : public eng::testing::PixelTest {};

TEST_F(ClipboardTest, TextsGoOnTheClipboardWhole) {
    const std::string message =
        "#maho\nSCORE 1200\n\xE8\xBE\xB2\xE5\xA0\xB4Win\nhttps://example.com/?a=1&b=2";
    ASSERT_TRUE(ccx::CCxClipboard::setText(message));
    EXPECT_EQ(ccx::CCxClipboard::getText(), message);
    EXPECT_FALSE(ccx::CCxClipboard::setText(std::string("cut\0here", 8))) << "a NUL would cut the text";
    EXPECT_EQ(ccx::CCxClipboard::getText(), message);
}

}  // namespace
