#pragma once

#include <QElapsedTimer>

#include <functional>

// Nanoseconds of the work, the best of `runs`; `prepare` (may be empty) runs
// untimed before each.
inline double bestNs(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    qint64 best = -1;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        const qint64 elapsed = timer.nsecsElapsed();
        if (best < 0 || elapsed < best)
            best = elapsed;
    }
    return double(best);
}

// Nanoseconds of the work, the best of `runs`, with nothing to prepare.
inline double bestNs(int runs, const std::function<void()>& work)
{
    return bestNs(runs, std::function<void()>(), work);
}

// Nanoseconds of one run of the work, the best of `runs`, each run doing it
// `repeats` times.
inline double bestNs(int runs, int repeats, const std::function<void()>& work)
{
    // An empty `{}` here would pick this overload again, without end.
    return bestNs(runs, std::function<void()>(), [&] {
               for (int i = 0; i < repeats; ++i)
                   work();
           })
           / repeats;
}
