#pragma once

#include <array>

#include "platform/math/angles.h"

// Points are rows and matrices are stored row by row: p becomes p * M, and A followed by B is A * B. Left-handed.
namespace Graphics {

using platform::kRadiansPerDegree;
inline constexpr float kDegreesPerRadian = 57.29578f;

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Vector4&) const = default;
};

using Matrix = std::array<float, 16>;
inline constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// Top left, top right, bottom left, bottom right.
using Corners = std::array<Vector4, 4>;

Matrix MatrixMultiply4x4(const Matrix& a, const Matrix& b);
Matrix Transpose(const Matrix& matrix);
Matrix Translation(const Vector3& offset);
Matrix RotationX(float radians);
Matrix RotationY(float radians);
Matrix RotationZ(float radians);

Vector4 Transform(const Vector4& point, const Matrix& matrix);
Corners Transform(const Corners& corners, const Matrix& matrix);

}  // namespace Graphics
