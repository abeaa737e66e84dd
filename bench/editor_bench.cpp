// What a user waits for in the editor, measured on the real editor with the
// shipped art (offscreen): a trait change and a wheel step, each composed,
// scaled, placed and painted; the start-up to the first painted preview; and
// the memory a 4x zoom takes.
#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>

#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <benchmark/benchmark.h>

#include "bench/benchmark_report.h"

#include "app/editor.h"
#include "support/headless_session.h"
#include "toolkit/canvas.h"

namespace {

void repeated(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);
}

// The editor reads its pictures relative to the working directory.
void enter_run_directory()
{
    std::filesystem::current_path(DOLLWICK_RUN_DIR);
    std::filesystem::create_directories("Temp");
}

std::unique_ptr<dollwick::Editor> shown_editor()
{
    auto editor = std::make_unique<dollwick::Editor>();
    editor->window().show();
    QApplication::processEvents();
    return editor;
}

void zoom_to(dollwick::Editor& editor, double factor)
{
    while (editor.zoom_factor() < factor)
        editor.canvas_eventzoom(120);
}

// A trait change as the user sees it: the new figure composed, scaled to the
// zoom factor, placed and painted.
void trait_change(benchmark::State& state)
{
    auto editor = shown_editor();
    zoom_to(*editor, state.range(0) / 4.0);
    const char* faces[] = {"sad", "happy"};
    int turn = 0;
    for (auto _ : state) {
        editor->change_chartraits("face", faces[turn++ % 2]);
        editor->canvas().repaint();
    }
}
BENCHMARK(trait_change)->Name("trait_change/factor_x4")->Arg(4)->Arg(16)->Apply(repeated);

// The same for a dressed figure, where every layer has something to draw:
// long blonde curls, the rainbow shirt with the smile, blue shorts.
void trait_change_full_outfit(benchmark::State& state)
{
    auto editor = shown_editor();
    for (const auto& [key, value] : {std::pair{"hair", "blonde-lcurled"}, {"shirt", "rainbow"}, {"shirtlogo", "smile"},
                                     {"shorts", "blue"}, {"face", "worry"}})
        editor->change_chartraits(key, value);
    zoom_to(*editor, state.range(0) / 4.0);
    const char* faces[] = {"sad", "worry"};
    int turn = 0;
    for (auto _ : state) {
        editor->change_chartraits("face", faces[turn++ % 2]);
        editor->canvas().repaint();
    }
}
BENCHMARK(trait_change_full_outfit)->Name("trait_change_full_outfit/factor_x4")->Arg(4)->Arg(16)->Apply(repeated);

// Wheel steps between 3.75x and 4x, each scaled and painted: the largest
// pictures a wheel step makes.
void wheel_step_to_4x(benchmark::State& state)
{
    auto editor = shown_editor();
    zoom_to(*editor, 3.75);
    int direction = 120;
    for (auto _ : state) {
        editor->canvas_eventzoom(direction);
        editor->canvas().repaint();
        direction = -direction;
    }
}
BENCHMARK(wheel_step_to_4x)->Apply(repeated);

// From the start of the editor to the first paint of its preview.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

void startup_to_first_paint(benchmark::State& state)
{
    for (auto _ : state) {
        auto editor = std::make_unique<dollwick::Editor>();
        FirstPaint first_paint;
        editor->canvas().installEventFilter(&first_paint);
        editor->window().show();
        while (!first_paint.painted)
            QApplication::processEvents();
        state.PauseTiming();
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(startup_to_first_paint)->Apply(repeated);

// A whole process, from its start to the first painted preview: what a user
// waits for after starting Dollwick (offscreen, so without a window manager).
void process_start_to_first_paint(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess probe;
        probe.start(FIRST_FRAME_PROBE, {});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0) {
            state.SkipWithError("the probe did not paint");
            return;
        }
    }
}
BENCHMARK(process_start_to_first_paint)->Apply(repeated);

// Peak resident memory of the process once the figure is shown at 4x.
void peak_memory_at_4x(benchmark::State& state)
{
    auto editor = shown_editor();
    for (auto _ : state) {
        zoom_to(*editor, 4.0);
        editor->canvas().repaint();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(peak_memory_at_4x)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    support::HeadlessSession headless_session;
    QApplication application(argc, argv);
    enter_run_directory();
    benchmark::Initialize(&argc, argv);
    run_benchmarks_reporting_on_stdout();
    benchmark::Shutdown();
    return 0;
}
