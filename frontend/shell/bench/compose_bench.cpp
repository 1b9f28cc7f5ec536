// One full composition of a screen per iteration: the backdrop and the
// widgets drawn into the 16-bit back buffer, then the 5-5-5 image made from
// it (and, in the second case, the 32-bit frame with texts over it).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "frontend/shell/back_buffer.h"
#include "frontend/shell/bitmap_font.h"
#include "frontend/shell/screen_image.h"
#include "frontend/shell/widgets.h"

using namespace frontend;

namespace {

// Builds the buffer, pictures, widgets and font once, so that Compose repeats only the drawing.
// The draw target keeps the address of the buffer member, so a Scene has to stay where it was
// constructed.
struct Scene {
    Scene() {
        CreateBackBuffer(buffer, 640, 480);
        SelectDrawTarget(&buffer);
        backdrop = CreateBlankBitmap(640, 480);
        // The product is formed before the shift and the cast keeps 16 bits of the result, so
        // neighbouring pixels differ instead of forming a flat colour.
        for (std::size_t i = 0; i < backdrop.pixels.size(); ++i) backdrop.pixels[i] = static_cast<Pixel>(i * 2654435761u >> 17);
        Bitmap sheet = CreateBlankBitmap(400, 440);
        // Pixels 0, 7, 14 and so on are 0, the value that transparent copies skip.
        for (std::size_t i = 0; i < sheet.pixels.size(); ++i) sheet.pixels[i] = static_cast<Pixel>(i % 7 ? 0x1234 : 0);
        // The busiest screen of the front end: 21 buttons, 25 sliders, font texts.
        for (int i = 0; i < 21; ++i) {
            // Six to a row, 100 apart across and 60 down: button 20 lands at x = 220, y = 220.
            ScreenButton b = CreateScreenButton(static_cast<int16_t>(20 + (i % 6) * 100), static_cast<int16_t>(40 + (i / 6) * 60), 97, 27);
            SetButtonImage(b, 0, sheet, 0, 0);
            SetButtonImage(b, 1, sheet, 97, 0);
            b.state = static_cast<int16_t>(i % 2);
            buttons.push_back(std::move(b));
        }
        for (int i = 0; i < 25; ++i) {
            Slider s = CreateSlider(static_cast<int16_t>(22 + (i % 3) * 168), static_cast<int16_t>(275 + (i / 3) * 25), 150, 8);
            s.value = static_cast<int16_t>(i * 4);
            sliders.push_back(s);
        }
        font = CreateBitmapFont(16, 16, 8);
        Bitmap glyphs = CreateBlankBitmap(256, 256);
        for (std::size_t i = 0; i < glyphs.pixels.size(); ++i) glyphs.pixels[i] = static_cast<Pixel>(i % 3 ? 0x7BFF : 0);
        // An area of 256 x 256 would load the same pixels, because the copy leaves the last column
        // and row of the 256 x 256 sheet unwritten.
        LoadFontGlyphs(font, glyphs, 0, 0, 255, 255);
    }
    // The order is the layering: the backdrop paints over the previous iteration, the texts go
    // over the sliders, and the image is made only once the buffer is finished.
    void Compose() {
        BlitToBackBuffer(0, 0, &backdrop, 0, 0, 640, 480);
        for (const ScreenButton& b : buttons) DrawButton(b);
        for (const Slider& s : sliders) DrawSlider(s);
        for (const Slider& s : sliders) DrawFontText(font, s.x, static_cast<int16_t>(s.y - 4), "100", PackColour(127, 127, 0));
        CopyBackBufferToImage(buffer, image);
    }
    BackBuffer buffer;
    Bitmap backdrop;
    std::vector<ScreenButton> buttons;
    std::vector<Slider> sliders;
    BitmapFont font;
    QImage image;
};

void ScreenComposition(benchmark::State& state) {
    // Constructed before the loop, so the setup stays out of the measured time.
    Scene scene;
    for (auto _ : state) {
        scene.Compose();
        benchmark::DoNotOptimize(scene.image.constBits());
    }
    state.SetItemsProcessed(state.iterations());  // compositions per second
}
BENCHMARK(ScreenComposition);

void FrameWithTexts(benchmark::State& state) {
    Scene scene;
    QImage frame;
    for (auto _ : state) {
        scene.Compose();
        // Each iteration gets a fresh frame, so texts do not pile up. The painter ends with the
        // loop body, before frame is assigned again.
        frame = scene.image.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&frame);
        ScreenTextDC dc(painter);
        dc.SetBackgroundColour(0x26272C);
        for (int row = 0; row < 8; ++row) DrawScreenText(dc, 30, 106 + 16 * row, "A scenario title of some length\n", 0x6DAAB7);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameWithTexts);

}  // namespace

// The platform variable has to be set before QGuiApplication is constructed, since Qt picks its
// platform plugin then; with "offscreen" the run needs no display.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);  // fonts for the texts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
