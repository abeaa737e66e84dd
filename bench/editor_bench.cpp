// What a user waits for in the editor, measured on the real editor with the
// shipped art (offscreen): a trait change and a wheel step, each composed,
// scaled, placed and painted; the start-up to the first painted preview, in
// the process and as a whole process beside a bare Qt window; and the memory
// a 4x zoom takes.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include "bench/benchmark_report.h"
#include "bench/whole_process.h"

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

// Notes that the widget it watches has been painted.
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

// An editor whose window has painted its first frame, with what that frame
// queued in the event loop done, as a user finds it.
std::unique_ptr<dollwick::Editor> shown_editor()
{
    auto editor = std::make_unique<dollwick::Editor>();
    FirstPaint first_paint;
    editor->window().installEventFilter(&first_paint);
    editor->window().show();
    while (!first_paint.painted)
        QApplication::processEvents();
    QApplication::processEvents();
    return editor;
}

void zoom_to(dollwick::Editor& editor, double factor)
{
    while (editor.zoom_factor() < factor)
        editor.canvas_eventzoom(120);
}

// A figure to change: what it wears, set first, and the face that the
// benchmark turns to "sad" and back.
struct Figure {
    std::vector<std::pair<const char*, const char*>> outfit;
    const char* face;
};

const Figure default_figure{{}, "happy"};
// Every layer has something to draw: long blonde curls, the rainbow shirt
// with the smile, blue shorts.
const Figure dressed_figure{
    {{"hair", "blonde-lcurled"}, {"shirt", "rainbow"}, {"shirtlogo", "smile"}, {"shorts", "blue"}}, "worry"};

// A trait change as the user sees it: the new figure composed, scaled to the
// zoom factor, placed and painted.
void trait_change(benchmark::State& state, const Figure& figure)
{
    auto editor = shown_editor();
    for (const auto& [key, value] : figure.outfit)
        editor->change_chartraits(key, value);
    editor->change_chartraits("face", figure.face);
    zoom_to(*editor, state.range(0) / 4.0);
    const char* faces[] = {"sad", figure.face};
    int turn = 0;
    for (auto _ : state) {
        editor->change_chartraits("face", faces[turn++ % 2]);
        editor->canvas().repaint();
    }
}
BENCHMARK_CAPTURE(trait_change, default_figure, default_figure)
    ->Name("trait_change/factor_x4")
    ->Arg(4)
    ->Arg(16)
    ->Apply(repeated);
BENCHMARK_CAPTURE(trait_change, dressed_figure, dressed_figure)
    ->Name("trait_change_full_outfit/factor_x4")
    ->Arg(4)
    ->Arg(16)
    ->Apply(repeated);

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
// Each run also reports the most memory the process held.
void whole_process_to_first_paint(benchmark::State& state, const char* program)
{
    double peak_mib = 0;
    for (auto _ : state) {
        const bench_support::ProcessRun run = bench_support::run_whole_process(program);
        if (!run.succeeded) {
            state.SkipWithError("the probe did not paint");
            return;
        }
        peak_mib = std::max(peak_mib, run.peak_mib);
    }
    state.counters["peak_MiB"] = peak_mib;
}
BENCHMARK_CAPTURE(whole_process_to_first_paint, dollwick, FIRST_FRAME_PROBE)
    ->Name("process_start_to_first_paint")
    ->Apply(repeated);
// The floor: a bare Qt Widgets program with one window of the editor's size
// and one button, to its first paint.
BENCHMARK_CAPTURE(whole_process_to_first_paint, bare_window, BARE_WINDOW_PROBE)
    ->Name("bare_qt_window_start_to_first_paint")
    ->Apply(repeated);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Dollwick against the bare window in pairs, taking turns at going first, so
// that a machine whose speed drifts slows both of a pair alike: the medians
// of each and of the pairs' ratios, in time and in peak memory.
void first_paint_against_bare_window(benchmark::State& state)
{
    std::vector<double> dollwick_ms, bare_ms, time_ratios, dollwick_mib, bare_mib, memory_ratios;
    bool dollwick_first = true;
    for (auto _ : state) {
        bench_support::ProcessRun dollwick, bare;
        if (dollwick_first) {
            dollwick = bench_support::run_whole_process(FIRST_FRAME_PROBE);
            bare = bench_support::run_whole_process(BARE_WINDOW_PROBE);
        } else {
            bare = bench_support::run_whole_process(BARE_WINDOW_PROBE);
            dollwick = bench_support::run_whole_process(FIRST_FRAME_PROBE);
        }
        dollwick_first = !dollwick_first;
        if (!dollwick.succeeded || !bare.succeeded) {
            state.SkipWithError("a probe did not paint");
            return;
        }
        dollwick_ms.push_back(dollwick.seconds * 1000);
        bare_ms.push_back(bare.seconds * 1000);
        time_ratios.push_back(dollwick.seconds / bare.seconds);
        dollwick_mib.push_back(dollwick.peak_mib);
        bare_mib.push_back(bare.peak_mib);
        memory_ratios.push_back(dollwick.peak_mib / bare.peak_mib);
    }
    state.counters["dollwick_ms"] = median(dollwick_ms);
    state.counters["bare_ms"] = median(bare_ms);
    state.counters["time_ratio"] = median(time_ratios);
    state.counters["dollwick_MiB"] = median(dollwick_mib);
    state.counters["bare_MiB"] = median(bare_mib);
    state.counters["memory_ratio"] = median(memory_ratios);
}
BENCHMARK(first_paint_against_bare_window)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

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
