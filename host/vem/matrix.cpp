/*
 * Both calls return a new matrix and leave their argument as it is.
 */
#include <cmath>

#include "host/vem/vem.h"

using vem::Matrix;

// Replaces any earlier rotation and scale; only the translation is kept.
Matrix vem_matrix_rotate(const Matrix& matrix, float angle) {
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    return {cosine, sine, -sine, cosine, matrix.tx, matrix.ty};
}

Matrix vem_matrix_translate(const Matrix& matrix, float x, float y) {
    return {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx + x, matrix.ty + y};
}
