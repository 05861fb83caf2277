/*
 * Checks that sound names are read from the #define lines of a header's text.
 */
#include <gtest/gtest.h>

#include "scene/test_menu/system_sound_volume_check_scene.h"

namespace {

TEST(SoundDefFile, NamesComeFromDefineLinesInOrderAndTheRestAreUnknown) {
    const char* kHeader =
        "// header\n#define TITLE_MUSIC 0\n   #define  ENTRY_MUSIC\t1\r\nx #define NOT_COUNTED 2\n"
        "#defineGLUED 3\n#define LAST 4";
    using Names = std::vector<std::string>;
    EXPECT_EQ(ParseSoundDefFile(kHeader, 5), (Names{"TITLE_MUSIC", "ENTRY_MUSIC", "LAST", "???", "???"}));
    EXPECT_EQ(ParseSoundDefFile("", 2), (Names{"???", "???"}));
    EXPECT_EQ(ParseSoundDefFile(kHeader, 1).size(), 3u);
}

}  // namespace
