/*
 * Decodes a JPEG file with libjpeg, row by row. `JpegReader` owns the library's state and the jump
 * target, and its constructor installs an error handler that jumps back into `Read`. `DecodeJpeg`
 * drops the picture when `Read` fails, as it may be only partly filled.
 */
#include <csetjmp>
#include <cstdio>

// After <cstdio>, which it needs.
#include <jpeglib.h>

#include "host/gfx/image/codecs.h"

namespace gfx {
namespace {

/// The library reports errors by not returning, so what needs cleaning up lives out here.
class JpegReader {
public:
    JpegReader() {
        m_info.err = jpeg_std_error(&m_errors);
        m_info.client_data = this;
        m_errors.error_exit = [](j_common_ptr info) {
            std::longjmp(static_cast<JpegReader*>(info->client_data)->m_onError, 1);
        };
        m_errors.output_message = [](j_common_ptr) {};
    }
    ~JpegReader() { jpeg_destroy_decompress(&m_info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool Read(std::span<const std::uint8_t> file, Image& image) {
        // An error in a library call below returns here a second time, now with 1.
        if (setjmp(m_onError))
            return false;
        jpeg_create_decompress(&m_info);
        jpeg_mem_src(&m_info, file.data(), file.size());
        jpeg_read_header(&m_info, TRUE);
        if (!IsImageSize(m_info.image_width, m_info.image_height))
            return false;
        // Blue, green, red, alpha in memory make an ARGB word on a little-endian machine, so rows
        // decode straight into the pixels.
        m_info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&m_info);
        image = Image(static_cast<int>(m_info.output_width), static_cast<int>(m_info.output_height));
        for (int y = 0; y < image.height; ++y) {
            auto* row = reinterpret_cast<JSAMPLE*>(&image.At(0, y));
            jpeg_read_scanlines(&m_info, &row, 1);
        }
        // A file that is cut short only draws a warning.
        return m_errors.num_warnings == 0;
    }

private:
    // Zeroed, so that the destructor finds nothing to release if creating the decompressor fails.
    jpeg_decompress_struct m_info{};
    jpeg_error_mgr m_errors{};
    std::jmp_buf m_onError;
};

}  // namespace

std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> file) {
    Image image;
    if (!JpegReader().Read(file, image))
        return std::nullopt;
    return image;
}

}  // namespace gfx
