/*
 * Turns a stage field into its plain byte stream and back. Encoding appends each piece to a
 * growing vector, while decoding walks one reader through the same order: header, field record,
 * objects, troops. Both lists share one record layout, so the order of writes in PutRecord must
 * match the reads in GetList. The reader's ok() is tested after each group of reads, before the
 * values are relied on.
 */
#include "tools/assetc/stage_field_file.h"

#include <cstring>

#include "world/le_bytes.h"

namespace assetc {

namespace {

// At most 47 bytes are copied into a zeroed buffer, so the field ends in a zero byte and a longer
// name is cut.
void PutName(le::Writer& w, const std::string& text) {
  char buffer[kFieldNameSize] = {};
  std::strncpy(buffer, text.c_str(), kFieldNameSize - 1);
  w.bytes(buffer, kFieldNameSize);
}

// The extra byte stays zero, so a stored name that fills all 48 bytes still ends.
std::string GetName(le::Reader& r) {
  char buffer[kFieldNameSize + 1] = {};
  r.bytes(buffer, kFieldNameSize);
  return std::string(buffer);
}

// The leading length counts only what follows it: 4 for kind, 48 for the name and five 4-byte
// values make 72.
void PutRecord(std::vector<uint8_t>& out, const FieldObjectRecord& record) {
  uint8_t bytes[4 + kFieldObjectSize] = {};
  le::Writer w(bytes, sizeof bytes);
  w.i32(kFieldObjectSize);
  w.i32(record.kind);
  PutName(w, record.name);
  w.i32(record.uniqID);
  w.f32(record.x);
  w.f32(record.y);
  w.i32(record.dir);
  w.i32(record.aiMode);
  out.insert(out.end(), bytes, bytes + sizeof bytes);
}

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  uint8_t bytes[4];
  le::Writer w(bytes, 4);
  w.i32(value);
  out.insert(out.end(), bytes, bytes + 4);
}

bool GetList(le::Reader& r, std::vector<FieldObjectRecord>& list, const char* what, std::string& why) {
  const int32_t count = r.i32();
  if (!r.ok() || count < 0) {
    why = std::string("no count of the ") + what + " list";
    return false;
  }
  for (int32_t i = 0; i < count; i++) {
    const int32_t length = r.i32();
    // The upper limit of 1 MiB is tested before the buffer is allocated, so a damaged length
    // cannot ask for a huge one.
    if (!r.ok() || length < kFieldObjectSize || length > (1 << 20)) {
      why = std::string(what) + " record " + std::to_string(i) + ": bad length " + std::to_string(length);
      return false;
    }
    // Only the first 72 bytes of a longer record mean anything.
    std::vector<uint8_t> stored(static_cast<size_t>(length));
    r.bytes(stored.data(), stored.size());
    if (!r.ok()) {
      why = std::string(what) + " record " + std::to_string(i) + " is cut short";
      return false;
    }
    // A second reader over the copy leaves the outer one at the next record, whatever the length
    // of this one.
    le::Reader field(stored.data(), kFieldObjectSize);
    FieldObjectRecord record;
    record.kind = field.i32();
    record.name = GetName(field);
    record.uniqID = field.i32();
    record.x = field.f32();
    record.y = field.f32();
    record.dir = field.i32();
    record.aiMode = field.i32();
    list.push_back(record);
  }
  return true;
}

}  // namespace

// The cast drops the fraction after adding one: 1200 points give 51 cells, and so do 1210.
int32_t FieldCellsX(float width) { return static_cast<int32_t>(width / kFieldCellWidth + 1); }
int32_t FieldCellsY(float height) { return static_cast<int32_t>(height / kFieldCellHeight + 1); }

std::vector<uint8_t> EncodeStageField(const StageFieldFile& file) {
  std::vector<uint8_t> out;
  PutInt(out, 0);
  PutInt(out, kFieldRecordSize);
  // 48 name bytes and four 4-byte values fill the 64 exactly.
  uint8_t field[kFieldRecordSize] = {};
  le::Writer w(field, sizeof field);
  PutName(w, file.field.bgName);
  w.f32(file.field.width);
  w.f32(file.field.height);
  w.i32(file.field.cellsX);
  w.i32(file.field.cellsY);
  out.insert(out.end(), field, field + sizeof field);
  PutInt(out, static_cast<int32_t>(file.objects.size()));
  for (const FieldObjectRecord& record : file.objects) PutRecord(out, record);
  PutInt(out, static_cast<int32_t>(file.troops.size()));
  for (const FieldObjectRecord& record : file.troops) PutRecord(out, record);
  return out;
}

// On false, out may already hold the field and some records read before the fault.
bool DecodeStageField(const std::vector<uint8_t>& bytes, StageFieldFile& out, std::string& why) {
  out = StageFieldFile{};
  le::Reader r(bytes.data(), bytes.size());
  const int32_t header = r.i32();
  const int32_t fieldLength = r.i32();
  if (!r.ok() || header != 0 || fieldLength != kFieldRecordSize) {
    why = "the header is not 0, 64";
    return false;
  }
  out.field.bgName = GetName(r);
  out.field.width = r.f32();
  out.field.height = r.f32();
  out.field.cellsX = r.i32();
  out.field.cellsY = r.i32();
  if (!r.ok()) {
    why = "the field record is cut short";
    return false;
  }
  if (!GetList(r, out.objects, "object", why)) return false;
  if (!GetList(r, out.troops, "troop", why)) return false;
  return true;
}

}  // namespace assetc
