/*
 * Builds, combines and applies 4x4 matrices for points written as rows, with the offset of a
 * translation in the last row. Angles are in radians, and nothing here divides by w.
 */
#include "game/view/pseudo3d/matrix.h"

#include <cmath>

namespace Graphics {

Matrix MatrixMultiply4x4(const Matrix& a, const Matrix& b) {
    // Starts at zero because the loops add to it.
    Matrix product{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            for (int i = 0; i < 4; ++i)
                product[row * 4 + column] += a[row * 4 + i] * b[i * 4 + column];
    return product;
}

Matrix Transpose(const Matrix& matrix) {
    Matrix turned{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            turned[row * 4 + column] = matrix[column * 4 + row];
    return turned;
}

Matrix Translation(const Vector3& offset) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, offset.x, offset.y, offset.z, 1};
}

Matrix RotationX(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    // A quarter turn takes +y to +z.
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

Matrix RotationY(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    // A quarter turn takes +z to +x, hence the minus sign in the first row.
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

Matrix RotationZ(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    // A quarter turn takes +x to +y.
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Vector4 Transform(const Vector4& point, const Matrix& matrix) {
    const auto column = [&](int i) {
        // The last row is scaled by w: an offset of 5 moves x = 1 to 6 when w is 1, and not at all
        // when w is 0.
        return point.x * matrix[i] + point.y * matrix[4 + i] + point.z * matrix[8 + i] + point.w * matrix[12 + i];
    };
    return {column(0), column(1), column(2), column(3)};
}

Corners Transform(const Corners& corners, const Matrix& matrix) {
    return {Transform(corners[0], matrix), Transform(corners[1], matrix), Transform(corners[2], matrix),
            Transform(corners[3], matrix)};
}

}  // namespace Graphics
