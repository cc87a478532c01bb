#pragma once

#include <QByteArray>

// Large address spaces spend much of their time walking page tables: with
// 4 KiB pages a model of some hundred megabytes misses the TLB at nearly
// every node it touches. glibc backs its heap with transparent huge pages
// only when its tunable says so, and it reads its tunables once, before
// main() runs; so a program that builds large models starts itself once more
// with the tunable set, as the first thing it does.
//
// Nothing happens where the environment already chooses (any hugetlb setting
// in GLIBC_TUNABLES), where the system has transparent huge pages switched
// off, off Linux, or with another C library. If the new start fails, the
// program goes on as it is.
void restartWithHugePageHeap(char** argv);

// The GLIBC_TUNABLES value to start again with, given the current one and the
// system's transparent huge page modes (as the kernel lists them, the chosen
// one in brackets); empty when no new start is due.
QByteArray hugePageTunables(const QByteArray& current, const QByteArray& modes);
