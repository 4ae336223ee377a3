// The first difference between the JSON a rule gives and the JSON a record holds.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace CxJsonDifference {

/// A short text of a value for a message: numbers, strings, booleans and null as JSON (a string
/// cut at 40 characters), "an array of N" or "an object" for the rest, so that a message never
/// prints a large or deeply nested input.
std::string shortText(const nlohmann::json& value);

/// Compares `recorded` with `expected`, walking `expected` in its field order: a missing field, a
/// field `expected` does not have, an array of another length, a value of another type or another
/// value. False when they agree; otherwise true with "<path>: expected X, recorded Y" (or "<path>:
/// missing", "<path>: unexpected field") in `difference`, `path` naming the value
/// ("seats[1].place"). The walk goes only as deep as `expected`.
bool find(const nlohmann::ordered_json& expected, const nlohmann::json& recorded, const std::string& path,
          std::string& difference);

}  // namespace CxJsonDifference
