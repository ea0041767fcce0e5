/*
 * Takes a date text apart at fixed positions, checks its shape, then the calendar and the clock,
 * and writes to the caller's date only when all of it holds.
 */
#include "planfile/readdate.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace planfile {

namespace {

// Digits only, all of `text`.
bool digits(std::string_view text, int* value)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The result needs no check: callers pass two or four digits, which fit an int.
    std::from_chars(text.data(), text.data() + text.size(), *value);
    return true;
}

}  // namespace

bool readdate(std::string_view text, planning::plandate* date)
{
    planning::plandate d;
    // The length comes first, since the indexing after it relies on 16 characters.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        !digits(text.substr(0, 4), &d.year) || !digits(text.substr(5, 2), &d.month) ||
        !digits(text.substr(8, 2), &d.day) || !digits(text.substr(11, 2), &d.hour) ||
        !digits(text.substr(14, 2), &d.minute))
        return false;
    const std::chrono::year_month_day day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                          std::chrono::day{static_cast<unsigned>(d.day)}};
    // ok() knows month lengths and leap years: 2023-02-29 is refused, 2024-02-29 passes.
    if (d.year < 1900 || !day.ok() || d.hour > 23 || d.minute > 59)
        return false;
    *date = d;
    return true;
}

}  // namespace planfile
