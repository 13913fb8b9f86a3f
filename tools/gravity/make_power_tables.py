#!/usr/bin/env python3
"""Writes src/game/Massive/GravityPowerTables.h on stdout (unformatted: clang-format lays
the lists out). The field's distance power (d²)^(−1.55) is taken apart into tables of
doubles, each correctly rounded: rational entries exactly, the others from 60-digit
decimal arithmetic, far beyond a double's 17 digits.

    python3 tools/gravity/make_power_tables.py | clang-format --assume-filename=x.h
"""
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60
EXPONENT = Decimal("1.55")
SUBINTERVALS = 64
LOWEST_EXPONENT, HIGHEST_EXPONENT = -659, 659


def power(x, y):
    """x^y for a positive decimal x."""
    return (y * x.ln()).exp()


def hex_list(values):
    return "    " + ", ".join(float(v).hex() for v in values) + ",\n"


def binomials(count):
    """The coefficients of (1 + r)^(−1.55) = Σ c_n r^n, exactly."""
    c, a, out = Fraction(1), -Fraction(EXPONENT), []
    for n in range(count):
        out.append(c)
        c = c * (a - n) / (n + 1)
    return out


reciprocals = [float(Fraction(2 * SUBINTERVALS, 2 * SUBINTERVALS + 2 * i + 1)) for i in range(SUBINTERVALS)]
powers = [float(power(Decimal(r), EXPONENT)) for r in reciprocals]
exponent_powers = [float(power(Decimal(2), -EXPONENT * e)) for e in range(LOWEST_EXPONENT, HIGHEST_EXPONENT + 1)]

print(f"""#pragma once

#include <array>

namespace kv::gravity_power {{

// Tables of the field's distance power (d²)^(−1.55), correctly rounded to doubles
// (tools/gravity/make_power_tables.py writes them). A squared distance is split as 2^e × m with
// m in [1, 2); its top six mantissa bits pick the subinterval i = [1 + i/64, 1 + (i+1)/64).

inline constexpr int SUBINTERVALS = {SUBINTERVALS};

/// RECIPROCALS[i]: 1 ÷ the middle of subinterval i, rounded.
inline constexpr std::array<double, SUBINTERVALS> RECIPROCALS = {{
{hex_list(reciprocals)}}};

/// POWERS[i]: RECIPROCALS[i]^1.55, for the rounded reciprocal itself.
inline constexpr std::array<double, SUBINTERVALS> POWERS = {{
{hex_list(powers)}}};

/// (1 + r)^(−1.55) = Σ BINOMIALS[n] r^n; with |r| < 0.0078 the terms beyond r^7 stay below 1e-16.
inline constexpr std::array<double, 8> BINOMIALS = {{
{hex_list(binomials(8))}}};

/// The whole binary exponents e for which 2^(−1.55 e) is a normal double.
inline constexpr int LOWEST_EXPONENT = {LOWEST_EXPONENT};
inline constexpr int HIGHEST_EXPONENT = {HIGHEST_EXPONENT};

/// EXPONENT_POWERS[e − LOWEST_EXPONENT] = 2^(−1.55 e).
inline constexpr std::array<double, HIGHEST_EXPONENT - LOWEST_EXPONENT + 1> EXPONENT_POWERS = {{
{hex_list(exponent_powers)}}};

}}  // namespace kv::gravity_power""")
