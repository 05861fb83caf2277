#include <cmath>

#include "host/vem/vem.h"

using vem::Matrix;

Matrix vem_matrix_rotate(const Matrix& matrix, float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    return {cosine, sine, -sine, cosine, matrix.tx, matrix.ty};
}

Matrix vem_matrix_translate(const Matrix& matrix, float x, float y) {
    return {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx + x, matrix.ty + y};
}

Matrix vem_matrix_multiply(const Matrix& left, const Matrix& right) {
    const vem::Point origin = vem_matrix_transform_point(left, {right.tx, right.ty});
    return {left.a * right.a + left.c * right.b,
            left.b * right.a + left.d * right.b,
            left.a * right.c + left.c * right.d,
            left.b * right.c + left.d * right.d,
            origin.x,
            origin.y};
}

vem::Point vem_matrix_transform_point(const Matrix& matrix, vem::Point point) {
    return {matrix.a * point.x + matrix.c * point.y + matrix.tx, matrix.b * point.x + matrix.d * point.y + matrix.ty};
}
