#pragma once

#include <stdexcept>

namespace kalvero {

// The small types a dataset shares with its filter expressions.

enum class DataSetState { Inactive, Browse, Edit, Insert };

// How changes reach the database.
enum class LockType {
    BatchOptimistic, // held in memory until UpdateBatch writes them all in one transaction
    Optimistic,      // each post is written at once
    Pessimistic      // each post is written at once, and a row is locked from Edit until Post or Cancel
};

// The kinds of value a field holds. Numerics are Decimal: held as exact text, read as Currency.
enum class FieldKind { String, Integer, Decimal, Float, Boolean, Date, Time, DateTime, Bytes };

// Raised for programming and state errors of a dataset (a missing field, editing a closed dataset).
class EDataSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kalvero
