/*
 * Checks decoding, PNG encoding and resizing against tiny pictures built in memory. The BMP and
 * JPEG builders feed both the reading test and the truncation test, so a change to their bytes
 * affects both.
 */
#include "host/gfx/image.h"

#include <jpeglib.h>

#include "tests/support/drawing.h"

namespace gfx {
namespace {

using File = std::vector<std::uint8_t>;

/// One column, bottom row first: blue under red.
File SmallBmp() {
    File file(54);
    file[0] = 'B';
    file[1] = 'M';
    file[10] = 54;
    file[18] = 1;
    file[22] = 2;
    file[28] = 24;
    // Rows are padded to four bytes and stored blue first, so FF 0 0 plus one padding byte is the
    // blue pixel.
    file.insert(file.end(), {0xFF, 0, 0, 0, 0, 0, 0xFF, 0});
    return file;
}

File OrangeJpeg() {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    File file(4096);
    unsigned char* bytes = file.data();
    unsigned long size = file.size();
    // `size` goes in as the capacity and comes out as the length written; a picture outgrowing the
    // buffer would go to one libjpeg allocates, not into `file`.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = info.image_height = 1;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    JSAMPLE pixel[] = {0xF0, 0x80, 0x10};
    JSAMPROW row = pixel;
    jpeg_write_scanlines(&info, &row, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    file.resize(size);
    return file;
}

TEST(Image, ReadsEachKindOfFile) {
    Image translucent = test::PatternImage(5, 3);
    translucent.At(1, 1) = 0x20FF8001;
    EXPECT_EQ(DecodeImage(EncodePng(translucent)), translucent);
    EXPECT_EQ(DecodeImage(SmallBmp()).value().pixels, (std::vector<Color>{0xFFFF0000, 0xFF0000FF}));
    EXPECT_TRUE(test::IsNearColor(DecodeImage(OrangeJpeg()).value().At(0, 0), 0xFFF08010, 3));
}

TEST(Image, RefusesFilesThatAreCutShortOrTooLarge) {
    constexpr std::size_t kPngTrailer = 24;
    File png = EncodePng(test::PatternImage(5, 3));
    png.resize(png.size() - kPngTrailer);
    for (const File& file : {png, SmallBmp(), OrangeJpeg()}) {
        // The two longest prefixes are left out: the 62-byte BMP is tried at 0 to 59 bytes.
        for (std::size_t size = 0; size + 2 < file.size(); ++size)
            EXPECT_FALSE(DecodeImage(std::span(file).first(size))) << size << " of " << file.size();
    }
    EXPECT_FALSE(DecodeImage(EncodePng(Image(kMaxTextureSize + 1, 1))));
}

TEST(Image, ResizingAveragesAreasAndInterpolates) {
    Image image(2, 3);
    image.pixels = {0, 0x40, 0, 0x80, 0, 0xC0};
    // (0x40 + 0x80 + 0xC0) / 6 = 0x40.
    EXPECT_EQ(Resize(image, 1, 1).pixels, std::vector<Color>{0x40});
    // The columns average 0 and 0x80; sampling at -0.25, 0.25, 0.75 and 1.25 clamps the ends and
    // gives 0x20 and 0x60 between.
    EXPECT_EQ(Resize(image, 4, 1).pixels, (std::vector<Color>{0, 0x20, 0x60, 0x80}));
}

}  // namespace
}  // namespace gfx
