// The smooth resampler on the magnifier's real cases, in output megapixels a second, beside three
// yardsticks: the step-by-step reference, a plain copy of the destination's bytes (the memory floor)
// and pixman's bilinear scaling of the same image to the same size with 32-bit pixels.
// Ends with one line per case: the four speeds and the ratios fast/reference and fast/pixman.
//
//   SmoothResizeBench [--tq_label=NAME] [Google Benchmark flags]

#include "magnifier/core/SmoothResize.h"

#include <benchmark/benchmark.h>
#if defined(TQ_HAVE_PIXMAN)
#include <pixman.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tq {
namespace {

struct TCase {
    const char* Name;
    int32_t SourceWidth, SourceHeight, Zoom;
};

// The capture sizes of the magnifier's layouts (box width div zoom + 1 by box height div zoom + 1).
const TCase kCases[] = {
    {"box240_121x81_x2", 121, 81, 2},  {"box480_241x201_x2", 241, 201, 2}, {"strip1920_959x57_x2", 959, 57, 2},
    {"strip_1281x57_x3", 1281, 57, 3}, {"strip_1281x57_x4", 1281, 57, 4},  {"box_61x41_x8", 61, 41, 8},
};

const char* const kKinds[] = {"fast", "reference", "copy", "pixman"};

using TResizeFunction = void (*)(const TPixels24&, const TPixels24&);

TImage24 RandomImage(int32_t Width, int32_t Height, bool BottomUp) {
    TImage24 image(Width, Height, BottomUp);
    std::mt19937 random(static_cast<uint32_t>(Width * 7919 + Height));
    std::uniform_int_distribution<int> byte(0, 255);
    const TPixels24 view = image.View();
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t k = 0; k < 3 * Width; ++k) view.Row(y)[k] = static_cast<uint8_t>(byte(random));
    return image;
}

int64_t OutputPixels(const TCase& Case) {
    return int64_t{Case.SourceWidth} * Case.Zoom * Case.SourceHeight * Case.Zoom;
}

void SetRate(benchmark::State& State, const TCase& Case) {
    State.counters["MPix/s"] = benchmark::Counter(static_cast<double>(OutputPixels(Case)) / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// Both bitmaps bottom-up with 4-byte rows, as the platform's 24-bit bitmaps are.
void ResizeCase(benchmark::State& State, const TCase& Case, TResizeFunction Resize) {
    const TImage24 source = RandomImage(Case.SourceWidth, Case.SourceHeight, true);
    TImage24 dest(Case.SourceWidth * Case.Zoom, Case.SourceHeight * Case.Zoom, true);
    for (auto _ : State) {
        Resize(source.View(), dest.View());
        benchmark::DoNotOptimize(dest.View().Bits);
        benchmark::ClobberMemory();
    }
    SetRate(State, Case);
}

void CopyCase(benchmark::State& State, const TCase& Case) {
    const TImage24 from = RandomImage(Case.SourceWidth * Case.Zoom, Case.SourceHeight * Case.Zoom, true);
    TImage24 dest(Case.SourceWidth * Case.Zoom, Case.SourceHeight * Case.Zoom, true);
    const size_t bytes = static_cast<size_t>(dest.View().Stride < 0 ? -dest.View().Stride : dest.View().Stride) *
                         static_cast<size_t>(dest.Height());
    const uint8_t* fromBits = from.Pixel(0, from.Height() - 1);  // bottom-up: the last row comes first
    uint8_t* destBits = dest.Pixel(0, dest.Height() - 1);
    for (auto _ : State) {
        std::memcpy(destBits, fromBits, bytes);
        benchmark::DoNotOptimize(destBits);
        benchmark::ClobberMemory();
    }
    SetRate(State, Case);
}

#if defined(TQ_HAVE_PIXMAN)
void PixmanCase(benchmark::State& State, const TCase& Case) {
    const int32_t destWidth = Case.SourceWidth * Case.Zoom;
    const int32_t destHeight = Case.SourceHeight * Case.Zoom;
    using TImagePtr = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;
    TImagePtr source(pixman_image_create_bits(PIXMAN_x8r8g8b8, Case.SourceWidth, Case.SourceHeight, nullptr, 0),
                     &pixman_image_unref);
    TImagePtr dest(pixman_image_create_bits(PIXMAN_x8r8g8b8, destWidth, destHeight, nullptr, 0), &pixman_image_unref);
    if (!source || !dest) throw std::runtime_error("pixman could not create the images");
    std::mt19937 random(1);
    auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(source.get()));
    const size_t sourceBytes = static_cast<size_t>(pixman_image_get_stride(source.get())) * Case.SourceHeight;
    for (size_t k = 0; k < sourceBytes; ++k) bits[k] = static_cast<uint8_t>(random());
    // Destination pixel (x, y) samples the source at ((x + 1/2) / zoom - 1/2, ...), the edges padded.
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(1.0 / Case.Zoom),
                                pixman_double_to_fixed(1.0 / Case.Zoom));
    pixman_image_set_transform(source.get(), &transform);
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
    for (auto _ : State) {
        pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, dest.get(), 0, 0, 0, 0, 0, 0, destWidth,
                                 destHeight);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.get()));
        benchmark::ClobberMemory();
    }
    SetRate(State, Case);
}
#endif

// Before any timing: the fast version must give the reference's bytes on every case.
bool SameAsReference(const TCase& Case) {
    const TImage24 source = RandomImage(Case.SourceWidth, Case.SourceHeight, true);
    TImage24 fast(Case.SourceWidth * Case.Zoom, Case.SourceHeight * Case.Zoom, true);
    TImage24 reference(Case.SourceWidth * Case.Zoom, Case.SourceHeight * Case.Zoom, true);
    SmoothResize(source.View(), fast.View());
    SmoothResizeReference(source.View(), reference.View());
    for (int32_t y = 0; y < fast.Height(); ++y)
        if (std::memcmp(fast.View().Row(y), reference.View().Row(y), 3 * static_cast<size_t>(fast.Width())) != 0)
            return false;
    return true;
}

// Prints Google Benchmark's usual lines and keeps each benchmark's best rate for the closing table
// (the best of its repetitions: the least disturbed by other work on the machine).
class TTableReporter : public benchmark::ConsoleReporter {
public:
    // Without colour codes: a reporter of our own does not follow --benchmark_color, and make bench keeps
    // this output in a file.
    TTableReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& Reports) override {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run& run : Reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const auto counter = run.counters.find("MPix/s");
            if (counter != run.counters.end()) {
                double& best = FRates[run.run_name.function_name];  // the best of the repetitions
                best = std::max(best, counter->second.value);
            }
        }
    }

    // One line per case, columns separated by single spaces, after a header line.
    void PrintTable(const std::string& Label) const {
        std::printf("\nTABLE %s case fast reference copy pixman fast/reference fast/pixman\n", Label.c_str());
        for (const TCase& c : kCases) {
            double rate[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const auto found = FRates.find(std::string(c.Name) + "/" + kKinds[k]);
                rate[k] = found == FRates.end() ? 0.0 : found->second;
            }
            auto cell = [](double Value) {
                char text[32];
                std::snprintf(text, sizeof text, "%.0f", Value);
                return Value > 0 ? std::string(text) : std::string("-");
            };
            auto ratio = [](double A, double B) {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", A / B);
                return A > 0 && B > 0 ? std::string(text) : std::string("-");
            };
            std::printf("TABLE %s %s %s %s %s %s %s %s\n", Label.c_str(), c.Name, cell(rate[0]).c_str(),
                        cell(rate[1]).c_str(), cell(rate[2]).c_str(), cell(rate[3]).c_str(),
                        ratio(rate[0], rate[1]).c_str(), ratio(rate[0], rate[3]).c_str());
        }
    }

private:
    std::map<std::string, double> FRates;
};

}  // namespace
}  // namespace tq

int main(int argc, char** argv) {
    using namespace tq;
    std::string label = "native";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--tq_label=", 11) == 0) {
            label = argv[i] + 11;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    for (const TCase& c : kCases) {
        if (!SameAsReference(c)) {
            std::fprintf(stderr, "%s: the fast version differs from the reference\n", c.Name);
            return 1;
        }
        const std::string name = c.Name;
        benchmark::RegisterBenchmark((name + "/fast").c_str(), ResizeCase, c, &SmoothResize);
        benchmark::RegisterBenchmark((name + "/reference").c_str(), ResizeCase, c, &SmoothResizeReference);
        benchmark::RegisterBenchmark((name + "/copy").c_str(), CopyCase, c);
#if defined(TQ_HAVE_PIXMAN)
        benchmark::RegisterBenchmark((name + "/pixman").c_str(), PixmanCase, c);
#endif
    }
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable(label);
    benchmark::Shutdown();
    return 0;
}
