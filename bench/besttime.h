#pragma once

#include <QElapsedTimer>

#include <functional>

// Nanoseconds of one run of the work, the best of `runs`, each run doing it
// `repeats` times.
inline double bestNs(int runs, int repeats, const std::function<void()>& work)
{
    qint64 best = -1;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < repeats; ++i)
            work();
        const qint64 elapsed = timer.nsecsElapsed();
        if (best < 0 || elapsed < best)
            best = elapsed;
    }
    return double(best) / repeats;
}
