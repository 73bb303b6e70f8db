#pragma once
// Append-only storage of plain values in blocks of a fixed size (2^Bits values):
// growing never moves what is already stored. A buffer that doubles copies
// itself whole onto fresh pages each time, which on a long read (a list of
// half a million taxpayers) costs as much as reading the rows.
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

template <typename T, int Bits>
class Bloques {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr qsizetype kTamano = qsizetype(1) << Bits;

    Bloques() = default;
    Bloques(Bloques&&) noexcept = default;
    Bloques& operator=(Bloques&&) noexcept = default;
    Bloques(const Bloques& otro) : size_(otro.size_) {
        bloques_.reserve(otro.bloques_.size());
        for (std::size_t i = 0; i < otro.bloques_.size(); ++i) {   // only what was written, never a block's unwritten tail
            bloques_.emplace_back(new T[std::size_t(kTamano)]);
            const qsizetype escritos = std::min(kTamano, size_ - qsizetype(i) * kTamano);
            std::memcpy(bloques_.back().get(), otro.bloques_[i].get(), std::size_t(escritos) * sizeof(T));
        }
    }
    Bloques& operator=(const Bloques& otro) {
        if (this != &otro)
            *this = Bloques(otro);
        return *this;
    }

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    const T& at(qsizetype i) const { return bloques_[std::size_t(i >> Bits)][i & (kTamano - 1)]; }
    const T& last() const { return at(size_ - 1); }

    void append(const T& v) {
        Hueco();
        bloques_.back()[size_ & (kTamano - 1)] = v;
        ++size_;
    }
    // n values one after another (the bytes of a text), across blocks as they fall.
    void append(const T* p, qsizetype n) {
        while (n > 0) {
            Hueco();
            const qsizetype pos = size_ & (kTamano - 1);
            const qsizetype k = std::min(n, kTamano - pos);
            std::memcpy(bloques_.back().get() + pos, p, std::size_t(k) * sizeof(T));
            size_ += k;
            p += k;
            n -= k;
        }
    }
    // Grows to n values, the new ones T{}.
    void resize(qsizetype n) {
        while (size_ < n)
            append(T{});
    }
    // The values [inicio, inicio + n) in place when they lie in one block; else nullptr.
    const T* contiguos(qsizetype inicio, qsizetype n) const {
        if (n == 0 || (inicio >> Bits) != ((inicio + n - 1) >> Bits))
            return nullptr;
        return &at(inicio);
    }
    // Copies the values [inicio, inicio + n) to destino.
    void copiar(qsizetype inicio, qsizetype n, T* destino) const {
        while (n > 0) {
            const qsizetype pos = inicio & (kTamano - 1);
            const qsizetype k = std::min(n, kTamano - pos);
            std::memcpy(destino, &at(inicio), std::size_t(k) * sizeof(T));
            destino += k;
            inicio += k;
            n -= k;
        }
    }
    void clear() {
        bloques_.clear();
        size_ = 0;
    }

private:
    // A new block when the last one is full (or there is none).
    void Hueco() {
        if ((size_ & (kTamano - 1)) == 0 && qsizetype(bloques_.size()) == (size_ >> Bits))
            bloques_.emplace_back(new T[std::size_t(kTamano)]);
    }

    std::vector<std::unique_ptr<T[]>> bloques_;
    qsizetype size_ = 0;
};
