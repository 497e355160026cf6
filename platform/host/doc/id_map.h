// A map from art id to a shared record that copies in constant time, for undo snapshots, and the
// shared pointer its records and their shared parts use.
//
// Ids are small increasing integers, so the map is a radix tree of 64-way nodes. A copy shares the
// root; the first write below a node that a copy also holds copies just the nodes on that id's path
// (a few hundred bytes each), so taking a snapshot costs nothing per art and a change costs in
// proportion to what it touches. The records themselves are shared too: `slotForWrite` gives the
// slot, and the caller copies a record whose use count says a snapshot still holds it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace host::doc {

// What a Shared points at counts its holders itself, so that a pointer to it is one word and the
// object needs no block of its own beside it: a document holds millions of them. A copy of the
// object has no holders yet.
class Counted {
 public:
  Counted() = default;
  Counted(const Counted&) {}
  Counted& operator=(const Counted&) { return *this; }

 private:
  template <typename>
  friend class Shared;
  mutable uint32_t holders_ = 0;
};

// A shared pointer to a Counted object (single-threaded, as the document is).
template <typename T>
class Shared {
 public:
  Shared() = default;
  template <typename... Args>
  static Shared make(Args&&... args) {
    return Shared(new T(std::forward<Args>(args)...));
  }
  // Holds an object its class made itself, with no holders yet (one sized to what it carries).
  static Shared adopt(T* object) { return Shared(object); }
  Shared(const Shared& other) : object_(other.object_) { hold(); }
  Shared(Shared&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Shared& operator=(Shared other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  [[gnu::always_inline]] ~Shared() { reset(); }

  // In line, as an empty or still shared pointer lets go at a test: documents drop and replace
  // millions of them.
  [[gnu::always_inline]] void reset() {
    if (object_ && --object_->holders_ == 0) destroy();
    object_ = nullptr;
  }
  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  uint32_t useCount() const { return object_ ? object_->holders_ : 0; }

 private:
  explicit Shared(T* object) : object_(object) { hold(); }
  [[gnu::noinline]] void destroy() { delete object_; }
  void hold() {
    if (object_) ++object_->holders_;
  }
  T* object_ = nullptr;
};

// The blocks of one size cut from slabs the caller gives, of which a pool always gives out the
// lowest free one (slabs in address order, a bit per block saying it is free): the art a filter
// makes again after erasing its last output then lies in memory in the order it is made, as it did
// the first time, and walks over it read on through lines and pages rather than jump about the
// heap. Its tables are kept for the process's life, as the slabs are: trivially destructible.
class SlabBlocks {
 public:
  static constexpr std::size_t kPerSlab = 1024;

  constexpr SlabBlocks() = default;
  constexpr explicit SlabBlocks(std::size_t size) : size_(size) {}

  std::size_t size() const { return size_; }
  std::size_t freeBlocks() const { return freeBlocks_; }

  // The lowest free block, taken; null when every block is taken. Blocks taken one after the other
  // from a free word of blocks (a document made from nothing takes little else) come from a run,
  // in line and without the bits.
  [[gnu::always_inline]] std::byte* take() {
    if (run_ == runEnd_) return takeLowest();
    std::byte* block = run_;
    run_ += size_;
    --freeBlocks_;
    return block;
  }

  // Gives back a block taken before.
  void give(void* block) {
    endRun();
    const auto* at = static_cast<const std::byte*>(block);
    // An erase frees its art's blocks in runs from one slab: the slab of the last block given back is
    // asked first.
    std::size_t s = lastGiven_;
    if (s >= count_ || at < bases_[s] || at >= bases_[s] + size_ * kPerSlab)
      s = static_cast<std::size_t>(std::upper_bound(bases_, bases_ + count_, at) - bases_) - 1;
    lastGiven_ = s;
    Slab& slab = slabs_[s];
    const std::size_t index = static_cast<std::size_t>(at - bases_[s]) / size_;
    slab.free[index / 64] |= uint64_t{1} << (index % 64);
    slab.firstFree = std::min(slab.firstFree, static_cast<uint32_t>(index / 64));
    if (slab.freeCount++ == 0) open_[s / 64] |= uint64_t{1} << (s % 64);
    firstOpen_ = std::min(firstOpen_, s);
    ++freeBlocks_;
  }

  // Adds a slab of kPerSlab blocks at `base`, all of them free, in its place by address. (Slabs
  // come from the heap's top, so a new one most often goes last.)
  void addSlab(std::byte* base) {
    endRun();
    if (count_ == capacity_) grow();
    const std::size_t at = static_cast<std::size_t>(std::upper_bound(bases_, bases_ + count_, base) - bases_);
    std::copy_backward(bases_ + at, bases_ + count_, bases_ + count_ + 1);
    std::copy_backward(slabs_ + at, slabs_ + count_, slabs_ + count_ + 1);
    bases_[at] = base;
    slabs_[at].free.fill(~uint64_t{0});
    slabs_[at].freeCount = kPerSlab;
    slabs_[at].firstFree = 0;
    ++count_;
    // The slabs after it moved up one place: their bits are set again.
    std::fill(open_ + at / 64, open_ + capacity_ / 64, uint64_t{0});
    for (std::size_t s = at / 64 * 64; s < count_; ++s)
      if (slabs_[s].freeCount != 0) open_[s / 64] |= uint64_t{1} << (s % 64);
    firstOpen_ = std::min(firstOpen_, at);
    lastGiven_ = at;
    freeBlocks_ += kPerSlab;
  }

 private:
  static constexpr std::size_t kWords = kPerSlab / 64;
  struct Slab {
    std::array<uint64_t, kWords> free;  // a bit per block, set while it is free
    uint32_t freeCount;
    uint32_t firstFree;  // the words before it have no free block
  };

  // The lowest free block found by its bits, taken.
  [[gnu::noinline]] std::byte* takeLowest() {
    if (freeBlocks_ == 0) return nullptr;
    std::size_t word = firstOpen_ / 64;
    while (open_[word] == 0) ++word;
    const std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(open_[word]));
    firstOpen_ = at;
    Slab& slab = slabs_[at];
    std::size_t w = slab.firstFree;
    while (slab.free[w] == 0) ++w;
    const uint64_t bits = slab.free[w];
    std::byte* const first = bases_[at] + w * 64 * size_;
    // A word whose blocks are all free is taken whole: its blocks after this one are the run, the
    // lowest free blocks until one is given back (which puts the rest of the run back first).
    const bool whole = bits == ~uint64_t{0};
    slab.free[w] = whole ? 0 : bits & (bits - 1);
    slab.firstFree = static_cast<uint32_t>(w);
    slab.freeCount -= whole ? 64 : 1;
    if (slab.freeCount == 0) open_[at / 64] &= ~(uint64_t{1} << (at % 64));
    --freeBlocks_;
    if (whole) {
      run_ = first + size_;
      runEnd_ = first + 64 * size_;
      runSlab_ = at;
      return first;
    }
    // The block given out next was most likely freed long ago: it is fetched, to its last line (a
    // record takes two), while this one is used.
    if (const uint64_t rest = slab.free[w]) {
      const std::byte* next = first + static_cast<std::size_t>(std::countr_zero(rest)) * size_;
      __builtin_prefetch(next, 1);
      __builtin_prefetch(next + size_ - 1, 1);
    }
    return first + static_cast<std::size_t>(std::countr_zero(bits)) * size_;
  }

  // Puts the blocks of the run not taken yet back in their word, free (they are counted free).
  void endRun() {
    if (run_ == runEnd_) return;
    Slab& slab = slabs_[runSlab_];
    const std::size_t first = static_cast<std::size_t>(run_ - bases_[runSlab_]) / size_;
    const std::size_t count = static_cast<std::size_t>(runEnd_ - run_) / size_;
    slab.free[first / 64] |= ~uint64_t{0} << (first % 64);
    slab.firstFree = std::min(slab.firstFree, static_cast<uint32_t>(first / 64));
    if (slab.freeCount == 0) open_[runSlab_ / 64] |= uint64_t{1} << (runSlab_ % 64);
    slab.freeCount += static_cast<uint32_t>(count);
    firstOpen_ = std::min(firstOpen_, runSlab_);
    run_ = runEnd_ = nullptr;
  }

  // Room for twice the slabs.
  void grow() {
    const std::size_t capacity = capacity_ ? 2 * capacity_ : 64;
    auto* bases = static_cast<std::byte**>(::operator new(capacity * sizeof(std::byte*)));
    auto* slabs = static_cast<Slab*>(::operator new(capacity * sizeof(Slab)));
    auto* open = static_cast<uint64_t*>(::operator new(capacity / 64 * sizeof(uint64_t)));
    std::copy(bases_, bases_ + count_, bases);
    std::copy(slabs_, slabs_ + count_, slabs);
    std::fill(std::copy(open_, open_ + capacity_ / 64, open), open + capacity / 64, uint64_t{0});
    ::operator delete(bases_);
    ::operator delete(slabs_);
    ::operator delete(open_);
    bases_ = bases, slabs_ = slabs, open_ = open, capacity_ = capacity;
  }

  std::size_t size_ = 0;
  std::byte** bases_ = nullptr;  // each slab's first block, in increasing order
  Slab* slabs_ = nullptr;        // in the same order
  uint64_t* open_ = nullptr;     // a bit per slab, set while it has a free block
  std::size_t count_ = 0, capacity_ = 0;
  std::size_t firstOpen_ = 0;  // the slabs before it have no free block
  std::size_t lastGiven_ = 0;  // the slab a block was last given back to
  std::size_t freeBlocks_ = 0;  // those of the run included
  // The blocks of a word taken whole not given out yet, in the slab at `runSlab_`.
  std::byte* run_ = nullptr;
  std::byte* runEnd_ = nullptr;
  std::size_t runSlab_ = 0;
};

// Blocks of one size for the objects a document holds by the million (records, moves, points):
// the general allocator's header and its rounding to 16 bytes would add a fifth to each. Slabs are
// never returned, as the general allocator keeps small blocks too. Under AddressSanitizer each
// block is an allocation of its own, so that a use after free is still caught. Single-threaded, as
// the document is; trivially destructible, so that objects released during static destruction
// still find their pool.
class BlockPool {
 public:
  constexpr BlockPool() = default;
  constexpr explicit BlockPool(std::size_t size) : blocks_(size) {}

  [[gnu::always_inline]] void* allocate() {
    if (!kPooled) return ::operator new(blocks_.size());
    if (blocks_.freeBlocks() == 0) addSlab();
    idleBytes_ -= blocks_.size();
    return blocks_.take();
  }
  void release(void* block) {
    if (!kPooled) return ::operator delete(block);
    blocks_.give(block);
    idleBytes_ += blocks_.size();
  }
  // Bytes every pool holds from the general allocator without giving them out, so that what the
  // heap holds for live objects can be told from it.
  static std::size_t idleBytes() { return idleBytes_; }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif

  [[gnu::noinline]] void addSlab() {
    blocks_.addSlab(static_cast<std::byte*>(::operator new(blocks_.size() * SlabBlocks::kPerSlab)));
    idleBytes_ += blocks_.size() * SlabBlocks::kPerSlab;
  }

  SlabBlocks blocks_;  // its size a multiple of 8
  static inline std::size_t idleBytes_ = 0;
};
static_assert(std::is_trivially_destructible_v<BlockPool>);

// Objects of T come from a pool of their own size.
template <typename T>
class Pooled {
 public:
  static void* operator new(std::size_t size) {
    return size == sizeof(T) ? pool().allocate() : ::operator new(size);
  }
  static void operator delete(void* object, std::size_t size) {
    if (size == sizeof(T)) pool().release(object);
    else ::operator delete(object);
  }

 private:
  static BlockPool& pool() {
    static_assert(sizeof(T) % 8 == 0 && alignof(T) <= 8);
    static BlockPool pool(sizeof(T));
    return pool;
  }
};

template <typename Record>
class IdMap {
 public:
  using Id = uint64_t;
  using Slot = Shared<Record>;

  IdMap() = default;
  // A copy shares every node, so neither side owns the leaf it remembers any more.
  IdMap(const IdMap& other) : root_(other.root_), height_(other.height_), size_(other.size_) { other.forget(); }
  IdMap(IdMap&& other) noexcept : root_(std::move(other.root_)), height_(other.height_), size_(other.size_) {
    other.forget();
  }
  IdMap& operator=(const IdMap& other) {
    root_ = other.root_;
    height_ = other.height_;
    size_ = other.size_;
    forget();
    other.forget();
    return *this;
  }
  IdMap& operator=(IdMap&& other) noexcept {
    root_ = std::move(other.root_);
    height_ = other.height_;
    size_ = other.size_;
    forget();
    other.forget();
    return *this;
  }

  std::size_t size() const { return size_; }

  const Record* find(Id id) const {
    if (const Leaf* leaf = recentLeaf(id, false)) return leaf->records[indexAt(id, 0)].get();
    if (!root_ || id >= capacity()) return nullptr;
    const void* node = root_.get();
    for (int level = height_; level > 0; --level) {
      node = static_cast<const Inner*>(node)->children[indexAt(id, level)].get();
      if (!node) return nullptr;
    }
    return remember(const_cast<void*>(node), id, false).records[indexAt(id, 0)].get();
  }

  // Starts fetching the record of `id` into the cache when its leaf is remembered, for a walk that
  // knows the next record it reads before it is done with this one. (Always inline: a call to a
  // function that only prefetches counts as one without effect, and the compiler drops it.)
  [[gnu::always_inline]] void prefetch(Id id) const {
    if (const Leaf* leaf = recentLeaf(id, false))
      if (const Record* record = leaf->records[indexAt(id, 0)].get()) {
        __builtin_prefetch(record);
        __builtin_prefetch(reinterpret_cast<const std::byte*>(record) + sizeof(Record) - 1);
      }
  }

  // The slot of `id`, every node above it made this map's own. The slot may be empty; a record is
  // put in an empty slot by insert.
  Slot& slotForWrite(Id id) { return leafForWrite(id, true)->records[indexAt(id, 0)]; }

  // The slot of `id` when it holds a record, the nodes above it made this map's own on the way
  // down (a copy for an id that turns out absent changes nothing a reader sees); else null. One
  // walk where find and slotForWrite would take two.
  Slot* findForWrite(Id id) {
    Leaf* leaf = leafForWrite(id, false);
    if (!leaf) return nullptr;
    Slot& slot = leaf->records[indexAt(id, 0)];
    return slot ? &slot : nullptr;
  }

  void insert(Id id, Slot record) {
    Leaf& leaf = *leafForWrite(id, true);
    Slot& slot = leaf.records[indexAt(id, 0)];
    if (!slot) ++size_, ++leaf.count;
    slot = std::move(record);
  }

  void erase(Id id) {
    Leaf* leaf = leafForWrite(id, false);
    if (!leaf || !leaf->records[indexAt(id, 0)]) return;
    leaf->records[indexAt(id, 0)].reset();
    --size_;
    if (--leaf->count == 0) prune(id);
  }

  // Calls `visit(id)` for each id that has a record, in increasing order; empty parts of the tree
  // are skipped, so a sparse map costs what it holds.
  template <typename Visit>
  void forEachId(const Visit& visit) const {
    if (root_) visitNode(root_.get(), height_, 0, visit);
  }

  // Calls `visit(id, was, is)` for each id whose record here (`is`, null where it has none) is not
  // the one `before` holds (`was`), in increasing order. The nodes and records the two maps share,
  // what neither wrote since one was copied from the other, are passed by, so this costs what
  // changed between them. (A record written while shared is copied first, so a changed record is
  // another object.)
  template <typename Visit>
  void forEachDifference(const IdMap& before, const Visit& visit) const {
    diffNodes({root_.get(), height_}, {before.root_.get(), before.height_}, std::max(height_, before.height_), 0,
              visit);
  }

 private:
  static constexpr int kBits = 6;
  static constexpr std::size_t kFanout = std::size_t{1} << kBits;
  static constexpr Id kMask = kFanout - 1;
  static constexpr int kMaxHeight = (64 + kBits - 1) / kBits - 1;

  // Level 0 holds records, the levels above hold nodes; both are typed by their level.
  struct Leaf {
    std::array<Slot, kFanout> records;
    uint32_t count = 0;  // the slots that hold a record, so that an erase knows when it empties the leaf
  };
  struct Inner {
    std::array<std::shared_ptr<void>, kFanout> children;
  };

  // Makes `node` this map's own: new when empty, copied when a snapshot shares it. (A leaf copied
  // here is remembered next in the place of the one it replaces; a copied inner node holds the same
  // leaves.)
  template <typename Node>
  static void ownNode(std::shared_ptr<void>& node) {
    if (!node) node = std::make_shared<Node>();
    else if (node.use_count() > 1) node = std::make_shared<Node>(*static_cast<const Node*>(node.get()));
  }

  // The leaf of `id` made this map's own with every node above it, and remembered; when `create`
  // is false, null where the map has no leaf for it.
  Leaf* leafForWrite(Id id, bool create) {
    if (Leaf* leaf = recentLeaf(id, true)) return leaf;
    if (!create && (!root_ || id >= capacity())) return nullptr;
    while (id >= capacity()) grow();
    std::shared_ptr<void>* node = &root_;
    for (int level = height_; level > 0; --level) {
      if (!create && !*node) return nullptr;
      ownNode<Inner>(*node);
      node = &static_cast<Inner*>(node->get())->children[indexAt(id, level)];
    }
    if (!create && !*node) return nullptr;
    ownNode<Leaf>(*node);
    return &remember(node->get(), id, true);
  }

  template <typename Visit>
  static void visitNode(const void* node, int level, Id base, const Visit& visit) {
    if (level == 0) {
      const auto& records = static_cast<const Leaf*>(node)->records;
      for (std::size_t i = 0; i < kFanout; ++i)
        if (records[i]) visit(base | i);
      return;
    }
    const auto& children = static_cast<const Inner*>(node)->children;
    for (std::size_t i = 0; i < kFanout; ++i)
      if (children[i]) visitNode(children[i].get(), level - 1, base | (Id{i} << (level * kBits)), visit);
  }

  // A map's node at a level of the walk in forEachDifference: above the map's height, its root
  // stands for the nodes that would hold it as their first child.
  struct Side {
    const void* node;
    int height;
  };
  template <typename Visit>
  static void diffNodes(Side is, Side was, int level, Id base, const Visit& visit) {
    if (is.node == was.node) return;
    if (level == 0) {
      for (std::size_t i = 0; i < kFanout; ++i) {
        const Record* now = is.node ? static_cast<const Leaf*>(is.node)->records[i].get() : nullptr;
        const Record* then = was.node ? static_cast<const Leaf*>(was.node)->records[i].get() : nullptr;
        if (now != then) visit(base | i, then, now);
      }
      return;
    }
    const auto child = [level](Side side, std::size_t i) -> Side {
      if (!side.node || level > side.height) return {i == 0 ? side.node : nullptr, side.height};
      return {static_cast<const Inner*>(side.node)->children[i].get(), side.height};
    };
    for (std::size_t i = 0; i < kFanout; ++i)
      diffNodes(child(is, i), child(was, i), level - 1, base | (Id{i} << (level * kBits)), visit);
  }

  // Drops the emptied leaf of `id` and the nodes above it left empty, so that a map whose ids come
  // and go (the selection) costs what it holds. The path is this map's own after leafForWrite.
  void prune(Id id) {
    std::array<std::shared_ptr<void>*, kMaxHeight + 1> path{};
    std::shared_ptr<void>* node = &root_;
    for (int level = height_; level > 0; --level) {
      path[static_cast<std::size_t>(level)] = node;
      node = &static_cast<Inner*>(node->get())->children[indexAt(id, level)];
    }
    path[0] = node;
    forget();
    node->reset();
    for (int level = 1; level <= height_; ++level) {
      std::shared_ptr<void>& inner = *path[static_cast<std::size_t>(level)];
      const auto& children = static_cast<const Inner*>(inner.get())->children;
      if (std::any_of(children.begin(), children.end(), [](const auto& child) { return bool(child); })) return;
      inner.reset();
    }
  }

  static std::size_t indexAt(Id id, int level) { return static_cast<std::size_t>((id >> (level * kBits)) & kMask); }
  Id capacity() const { return height_ >= kMaxHeight ? ~Id{0} : Id{1} << ((height_ + 1) * kBits); }
  void grow() {
    if (root_) {
      auto top = std::make_shared<Inner>();
      top->children[0] = std::move(root_);
      root_ = std::move(top);
    }
    ++height_;
  }

  // The leaves used last, for the ids beside them: art is made and edited one id after another,
  // next to its container, and a filter reads its source in the order it was made while it writes
  // its copies, so most lookups skip the walk. A leaf found by a read may be shared with a copy of
  // the map and serves reads only; one found for writing is this map's own with every node above it
  // and serves both. Copying the map, or dropping one of its nodes, forgets them all.
  // A leaf's pair of places among them follows from its ids, so a lookup asks two places, and
  // neighbouring leaves take neighbouring pairs; of a pair, the one used longer ago gives way.
  static constexpr std::size_t kSets = 8;
  struct Remembered {
    Leaf* leaf;
    Id base;  // the leaf's ids shifted by kBits
    bool writable;
  };
  // The places in use, a bit each: only those are read, so that a new map (every undo step makes
  // one) or forgetting writes one word rather than the places.
  struct Recent {
    uint32_t used = 0;
    std::array<uint8_t, kSets> older;  // of each pair, the one to give way; read when both are used
    std::array<Remembered, 2 * kSets> entries;
  };
  static_assert(2 * kSets <= 32);
  // The remembered leaf of `id` (only a writable one when `forWrite`), or null.
  Leaf* recentLeaf(Id id, bool forWrite) const {
    const Id base = id >> kBits;
    const std::size_t set = base % kSets;
    for (std::size_t way = 0; way < 2; ++way) {
      const std::size_t place = 2 * set + way;
      const Remembered& entry = recent_.entries[place];
      if ((recent_.used >> place & 1) && entry.base == base) {
        if (forWrite && !entry.writable) return nullptr;
        recent_.older[set] = static_cast<uint8_t>(1 - way);
        return entry.leaf;
      }
    }
    return nullptr;
  }
  // Remembers `leaf` in the place of the one for its ids when there is one, else in a free place of
  // its pair, else in the one used longer ago.
  Leaf& remember(void* leaf, Id id, bool writable) const {
    const Id base = id >> kBits;
    const std::size_t set = base % kSets;
    const auto holds = [&](std::size_t way) {
      const std::size_t place = 2 * set + way;
      return (recent_.used >> place & 1) && recent_.entries[place].base == base;
    };
    const auto isUsed = [&](std::size_t way) { return (recent_.used >> (2 * set + way) & 1) != 0; };
    const std::size_t way = holds(0)    ? 0
                            : holds(1)  ? 1
                            : !isUsed(0) ? 0
                            : !isUsed(1) ? 1
                                         : recent_.older[set];
    const std::size_t place = 2 * set + way;
    recent_.entries[place] = {static_cast<Leaf*>(leaf), base, writable};
    recent_.used |= uint32_t{1} << place;
    recent_.older[set] = static_cast<uint8_t>(1 - way);
    return *static_cast<Leaf*>(leaf);
  }
  void forget() const { recent_.used = 0; }

  std::shared_ptr<void> root_;
  int height_ = 0;
  std::size_t size_ = 0;
  mutable Recent recent_;
};

// A set of ids at a bit each (the selected art, the art with effects: millions of copies a
// filter makes join the selection with their source), copied in constant time as IdMap is. The
// bits of 4096 neighbouring ids make one shared block, copied on the first write a copy of the set
// also holds; a block left empty is dropped.
class IdSet {
 public:
  using Id = uint64_t;

  std::size_t size() const { return size_; }

  bool contains(Id id) const {
    const Bits* bits = blocks_.find(id >> kBlockBits);
    return bits && (bits->words[wordAt(id)] & bitAt(id));
  }

  void insert(Id id) {
    const Id key = id >> kBlockBits;
    Shared<Bits>* slot = blocks_.findForWrite(key);
    if (!slot) {
      blocks_.insert(key, Shared<Bits>::make());
      slot = blocks_.findForWrite(key);
    } else if ((*slot)->words[wordAt(id)] & bitAt(id)) {
      return;
    }
    ownBlock(*slot).words[wordAt(id)] |= bitAt(id);
    ++size_;
  }

  void erase(Id id) {
    if (!contains(id)) return;
    const Id key = id >> kBlockBits;
    Bits& bits = ownBlock(*blocks_.findForWrite(key));
    bits.words[wordAt(id)] &= ~bitAt(id);
    --size_;
    if (std::all_of(bits.words.begin(), bits.words.end(), [](uint64_t word) { return word == 0; })) blocks_.erase(key);
  }

  // Calls `visit(id)` for each id in the set, in increasing order.
  template <typename Visit>
  void forEachId(const Visit& visit) const {
    blocks_.forEachId([&](Id key) {
      const Bits& bits = *blocks_.find(key);
      for (std::size_t w = 0; w < kWords; ++w)
        for (uint64_t word = bits.words[w]; word; word &= word - 1)
          visit(key << kBlockBits | Id{w} << kWordBits | static_cast<Id>(std::countr_zero(word)));
    });
  }

 private:
  static constexpr int kWordBits = 6;
  static constexpr int kBlockBits = 12;
  static constexpr std::size_t kWords = std::size_t{1} << (kBlockBits - kWordBits);

  struct Bits : Counted {
    std::array<uint64_t, kWords> words{};
  };

  static std::size_t wordAt(Id id) { return static_cast<std::size_t>(id >> kWordBits) & (kWords - 1); }
  static uint64_t bitAt(Id id) { return uint64_t{1} << (id & 63); }
  // The block in `slot`, copied first when a copy of the set also holds it.
  static Bits& ownBlock(Shared<Bits>& slot) {
    if (slot.useCount() > 1) slot = Shared<Bits>::make(*slot);
    return *slot;
  }

  IdMap<Bits> blocks_;
  std::size_t size_ = 0;
};

}  // namespace host::doc
