#pragma once
// What the played session's "analytics.jsonl" must hold: every event its scenario passes through, each with
// its keys and value types.
#include <string>

// Adds a test failure for each event missing from the file, each event of an unknown name and each value
// whose key or type differs from the event's definition. output: the session's log, which says whether the
// challenge lost on time offered extra time for gems (the server draws challenges with and without).
void ExpectSessionAnalytics(const std::string& path, const std::string& output);
