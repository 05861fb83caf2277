/*
 * Plans and builds the movies and their sound. PlanMovies looks for sources and adds one job for
 * each output, with a function that runs when the job does. A movie job compiles the layout,
 * paints its "movie" symbol picture by picture, encodes the pictures and wraps the packets in a
 * file. A sound job performs a score and compresses the result. Both hand their bytes to the job
 * for writing.
 */
#include "tools/content/movies/movies.h"

#include <algorithm>
#include <iterator>

#include "host/gfx/image.h"
#include "host/media/encoder.h"
#include "host/media/movie_file.h"
#include "tools/content/layout/compiler.h"
#include "tools/content/layout/layout.h"
#include "tools/content/packs/packs.h"
#include "tools/content/raster/painter.h"
#include "tools/content/score/performance.h"
#include "tools/content/synth/mastering.h"

namespace content {
namespace {

constexpr char kSymbol[] = "movie";
constexpr char kLastLabel[] = "end";
constexpr int kFrameRate = 30;
// Picture n shows layout frame 2n, so a second of movie covers 60 layout frames.
constexpr int kLayoutFramesPerFrame = 2;
constexpr double kSoundLevel = -15;

// The size is that of the inner box of the first symbol named "movie", with fractions cut off.
media::Size ReadMovieSize(const Layout& layout, const std::string& source) {
    for (const Element& element : layout.declarations) {
        if (element.tag == "symbol" && element.Get("name") == kSymbol) {
            const Size size = ReadBox(element, kScreenSize).inner;
            return {static_cast<int>(size.width), static_cast<int>(size.height)};
        }
    }
    throw SourceError({source}, "there is no symbol \"movie\" in it");
}

void EncodeMovie(Job& job, const std::string& source, const std::string& output, bool bt601) {
    job.UsesCode("host/media/encoder.cpp");
    Layout layout(job, {source});
    const media::Size size = ReadMovieSize(layout, source);
    // Creating the encoder before compiling lets a size that it refuses fail before anything is
    // drawn.
    const auto encoder =
        media::Encoder::Create({.size = size, .rateNumerator = kFrameRate, .bFrames = 2, .bt601 = bt601});
    if (!encoder)
        throw SourceError({source}, "it cannot be encoded as H.264; its width and height must be even");
    Compiler compiler(layout.declarations, layout.library);
    const int symbol = compiler.Symbol(kSymbol, {source});
    const int lastFrame = FindFrame(compiler.GetDraft().Symbols()[symbol], kLastLabel);

    std::vector<media::Packet> packets;
    gfx::Image picture(size.width, size.height);
    // The frame labelled "end" is itself left out: with the label on frame 300, the pictures show
    // frames 0 to 298, which makes 150 pictures or five seconds.
    for (int frame = 0; frame < lastFrame; frame += kLayoutFramesPerFrame) {
        // A new black canvas for each picture keeps the last one from showing through, and allows
        // its pixels to be moved out below.
        Bitmap canvas(size.width, size.height, gfx::kBlack);
        PaintSymbol(compiler.GetDraft(), symbol, {1, 0, 0, 1, 0, 0}, {.frame = frame, .nestedAge = frame}, canvas);
        picture.pixels = std::move(canvas.pixels);
        std::ranges::move(encoder->Encode(picture), std::back_inserter(packets));
    }
    // With B-frames an encoder can hold pictures back, so the last packets come only from Finish,
    // after the final picture has gone in.
    std::ranges::move(encoder->Finish(), std::back_inserter(packets));
    const auto file =
        media::WriteMovie({size.width, size.height, media::Codec::H264, true, media::kSecond / kFrameRate}, packets);
    if (file.empty())
        throw SourceError({source}, "it makes no movie");
    job.Write(output, {reinterpret_cast<const char*>(file.data()), file.size()});
}

// Gives EncodeMovie the signature that the table of files needs, with the colours of BT.709.
void BuildMovie(Job& job, const std::string& source, const std::string& output) {
    EncodeMovie(job, source, output, false);
}

void BuildSound(Job& job, const std::string& source, const std::string& output) {
    job.UsesCode(kPacksCode);
    // Reads from the inside out: the score is performed, turned into PCM, compressed as ASF and
    // put into the S3V container.
    job.Write(output,
              WriteS3v(EncodeCompressedAsf(ToPcm(Perform(ReadScore(job, source), kSoundLevel, kMusicCeiling)))));
}

// What a folder below "movies" may hold. Each row pairs a source with its output and the function
// that makes one from the other.
constexpr struct {
    const char* source;
    const char* output;
    void (*build)(Job&, const std::string&, const std::string&);
    double cost;
} kFiles[] = {{"/layout.xml", "/movie.mp4", BuildMovie, 6}, {"/score.xml", "/sound.s3v", BuildSound, 0.5}};

constexpr char kSubMonitorMovies[] = "submonitor_movies";
constexpr double kSubMonitorMovieCost = 6;

}  // namespace

void PlanMovies(Plan& plan) {
    // The touch screen's moving backgrounds, without sound: "submonitor_movies/0200.xml" gives "subbg_0200.mp4".
    // Their pictures are in the standard-definition colours of BT.601; the main screen's movies are in BT.709.
    for (const std::string& source : plan.GetSources().Files(kSubMonitorMovies, ".xml")) {
        const std::string name = FileNameOf(source);
        // Dropping four characters removes ".xml".
        const std::string output = "/data/graphics/submonitor_bg/subbg_" + name.substr(0, name.size() - 4) + ".mp4";
        // The lambda captures copies, so the job does not depend on the loop's variables. The same
        // holds for the table row captured below.
        plan.Add({output, [=](Job& job) { EncodeMovie(job, source, output, true); }, kSubMonitorMovieCost});
    }
    for (const std::string& folder : plan.GetSources().Folders("movies")) {
        for (const auto& file : kFiles) {
            const std::string source = "movies/" + FileNameOf(folder) + file.source;
            const std::string output = "/data/movie/" + FileNameOf(folder) + file.output;
            // Either file may be missing: a folder with just a layout gives a movie and no sound.
            if (plan.GetSources().Exists(source))
                plan.Add({output, [=](Job& job) { file.build(job, source, output); }, file.cost});
        }
    }
}

}  // namespace content
