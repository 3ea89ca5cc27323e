/*
 * Carries either a value or an error message back from a call, so that failure is an ordinary
 * return value the caller tests before reading. The general form keeps both in one variant, while
 * the void form needs just an error and a flag.
 */
#pragma once
// Value-or-error results for work that can fail on input it does not control.

#include <string>
#include <utility>
#include <variant>

namespace engine {

class [[nodiscard]] Error {
public:
    Error() = default;
    explicit Error(std::string message) : m_message(std::move(message)) {}
    [[nodiscard]] const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

template <typename T>
class [[nodiscard]] Result {
public:
    // Both constructors are implicit, so a function can return a plain T or an Error directly; T
    // itself cannot be Error.
    Result(T value) : m_state(std::move(value)) {}  // NOLINT: implicit by design, like a return value
    Result(Error error) : m_state(std::move(error)) {}

    [[nodiscard]] bool HasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    // Asking for the value of a failed result throws std::bad_variant_access, so test HasValue()
    // first.
    [[nodiscard]] T& Value() & { return std::get<0>(m_state); }
    [[nodiscard]] const T& Value() const& { return std::get<0>(m_state); }
    // The reference points into the expiring result; move it into an object of your own.
    [[nodiscard]] T&& Value() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    [[nodiscard]] const Error& GetError() const { return std::get<1>(m_state); }
    [[nodiscard]] T ValueOr(T fallback) const& { return HasValue() ? Value() : std::move(fallback); }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    // Success is the default state, which is why "return {};" reports it.
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    [[nodiscard]] bool HasValue() const { return !m_failed; }
    explicit operator bool() const { return HasValue(); }
    [[nodiscard]] const Error& GetError() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

using Status = Result<void>;

}  // namespace engine
