#pragma once
// Outcome of an operation that can fail for reasons outside the program (a missing file, a full
// disk, a broken asset): a value, or a message that says what failed and where.

#include <cassert>
#include <string>
#include <utility>

namespace engine {

/// `T` must be default-constructible: a failed result still holds a value-initialised `T`, so
/// reading the value of a failure by mistake is safe (it asserts in debug builds).
template <class T>
class Result {
public:
    static Result Ok(T value) { return Result(true, std::move(value), {}); }
    static Result Failure(std::string error) { return Result(false, T{}, std::move(error)); }

    bool IsOk() const { return ok; }
    explicit operator bool() const { return ok; }

    const T& Value() const& {
        assert(ok && "value of a failed result");
        return value;
    }
    T& Value() & {
        assert(ok && "value of a failed result");
        return value;
    }
    T&& Value() && {
        assert(ok && "value of a failed result");
        return std::move(value);
    }
    /// Empty for a success.
    const std::string& Error() const { return error; }

private:
    Result(bool ok, T value, std::string error)
        : ok(ok), value(std::move(value)), error(std::move(error)) {}

    bool ok;
    T value;
    std::string error;
};

/// A result without a value.
class Status {
public:
    static Status Ok() { return Status(true, {}); }
    static Status Failure(std::string error) { return Status(false, std::move(error)); }

    bool IsOk() const { return ok; }
    explicit operator bool() const { return ok; }
    const std::string& Error() const { return error; }

private:
    Status(bool ok, std::string error) : ok(ok), error(std::move(error)) {}

    bool ok;
    std::string error;
};

}  // namespace engine
