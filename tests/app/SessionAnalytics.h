#pragma once
// What the played session's "analytics.jsonl" must hold: every event its scenario passes through, each with
// its keys and value types.
#include <string>

// Adds a test failure for each event missing from the file, each event of an unknown name and each value
// whose key or type differs from the event's definition.
void ExpectSessionAnalytics(const std::string& path);
