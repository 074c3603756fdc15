#pragma once
// Counts the allocations made by the current thread while an instance lives.
struct CountAllocations {
    CountAllocations();
    ~CountAllocations();
    long count() const;
};
