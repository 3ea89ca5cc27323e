/*
 * Holds the two longer routines of the math types: parsing hex colours and inverting a 4x4 matrix.
 * Both work on their arguments alone and share no state. Bad input is answered with a value, an
 * empty optional for the parser and the identity for the inverse, and no exception is thrown.
 */
#include "engine/core/Math.h"

namespace engine {

std::optional<Color32> ParseHexColor(std::string_view digits, HexDigits accepted) {
    const size_t length = digits.size();
    const bool shortForm = length == 3 || length == 4;
    // The length check also bounds the loop below: at most 8 digits pass, which is the size of
    // values.
    if (!(length == 6 || length == 8 || (shortForm && accepted == HexDigits::ShortOrLong)))
        return std::nullopt;
    int values[8] = {};
    for (size_t i = 0; i < length; ++i) {
        const char c = digits[i];
        if (c >= '0' && c <= '9')
            values[i] = c - '0';
        else if (c >= 'a' && c <= 'f')
            values[i] = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            values[i] = c - 'A' + 10;
        else
            return std::nullopt;
    }
    // Builds one channel from one or two digits. Multiplying by 17 doubles a digit, as d * 16 + d
    // does: short "f80" gives 255, 136, 0. In the long form, channel 1 of "ff8000" reads digits 2
    // and 3, 8 * 16 + 0 = 128.
    const auto channel = [&](size_t index) {
        return static_cast<std::uint8_t>(shortForm ? values[index] * 17
                                                   : values[2 * index] * 16 + values[2 * index + 1]);
    };
    // Without alpha digits the colour is opaque.
    const bool hasAlpha = length == 4 || length == 8;
    return Color32{channel(0), channel(1), channel(2), hasAlpha ? channel(3) : std::uint8_t{255}};
}

Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    // The sixteen sums below are the signed cofactors, already transposed, so dividing them by the
    // determinant gives the inverse. The signs and indices depend on each other; change none of
    // them alone.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant along the first column, a[0] to a[3], reusing the cofactors just
    // computed. For a matrix that only scales x by 2, inv[0] is 1 and det is 2, so m[0] of the
    // result is 0.5.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Only an exact zero counts as singular, for example a scale of 0 on one axis. A tiny
    // determinant still goes through the division and gives very large elements.
    if (det == 0.0f) return Identity();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = inv[i] / det;
    return result;
}

}  // namespace engine
