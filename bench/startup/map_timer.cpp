// Times programs from their start to their first window appearing on an X server without a window
// manager, and reads their peak memory. Usage: map_timer RUNS PROGRAM... (each program a path, no
// arguments). The programs take turns, so a slower or busier moment of the machine hits them alike.
// Prints one line per program: median, fastest and slowest time in milliseconds, median peak resident
// set in MiB.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

struct Run
{
    double milliseconds;
    double peakMiB;
};

bool waitForMap(xcb_connection_t* connection, int timeoutMs)
{
    const int fd = xcb_get_file_descriptor(connection);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) {
                return true;
            }
        }
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, 50);
    }
    return false;
}

Run measure(xcb_connection_t* connection, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    if (!waitForMap(connection, 20000)) {
        std::fprintf(stderr, "no window appeared\n");
        kill(child, SIGKILL);
        std::exit(2);
    }
    const auto mapped = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {std::chrono::duration<double, std::milli>(mapped - start).count(), usage.ru_maxrss / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_timer RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const int programs = argc - 2;
    std::vector<std::vector<double>> times(programs);
    std::vector<std::vector<double>> memory(programs);
    for (int p = 0; p < programs; ++p) {
        char* single[] = {argv[2 + p], nullptr};
        measure(connection, single); // warm the file cache
    }
    for (int i = 0; i < runs; ++i) {
        for (int p = 0; p < programs; ++p) {
            char* single[] = {argv[2 + p], nullptr};
            const Run run = measure(connection, single);
            times[p].push_back(run.milliseconds);
            memory[p].push_back(run.peakMiB);
        }
    }
    for (int p = 0; p < programs; ++p) {
        std::printf("%.1f %.1f %.1f %.1f\n", median(times[p]), *std::min_element(times[p].begin(), times[p].end()),
                    *std::max_element(times[p].begin(), times[p].end()), median(memory[p]));
    }
    xcb_disconnect(connection);
    return 0;
}
