// Copies of the host's records and functions, kept past the activation that
// handed them out so that a fixture can use them again later: the fault of
// keeps_records and calls_from_shutdown.
#pragma once

#include "quorlex/module_descriptor.h"
#include "quorlex/panel_records.h"

namespace test_module {

struct KeptRecords {
  bool valid = false;
  quorlex::MeshEdit edit{};
  quorlex::PolygonId polygon = nullptr;
  quorlex::GlobalLookup global = nullptr;
  const quorlex::DisplayInfo* (*displayInfo)() = nullptr;
};
inline KeptRecords kept;

inline int keepFirstPolygon(void* userData, const quorlex::PolygonInfo* polygon) {
  auto* keep = static_cast<KeptRecords*>(userData);
  if (keep->polygon == nullptr) keep->polygon = polygon->id;
  return 0;
}

// Keeps the first activation's edit, global lookup, display information
// function and first polygon (null on an empty layer).
inline void keepRecords(quorlex::MeshEdit* edit, quorlex::GlobalLookup global) {
  if (kept.valid) return;
  kept.edit = *edit;
  kept.global = global;
  if (auto* panels =
          static_cast<const quorlex::PanelServices*>(global(quorlex::kPanelServicesName, 0)))
    kept.displayInfo = panels->drawOps->getDisplayInfo;
  edit->scanPolygons(edit->state, keepFirstPolygon, &kept, quorlex::kForegroundLayer);
  kept.valid = true;
}

// Calls through every kept record, once some are kept.
inline void useKeptRecords() {
  if (!kept.valid) return;
  kept.edit.selectPolygon(kept.edit.state, kept.polygon, 1);
  kept.global(quorlex::kPanelServicesName, 0);
  if (kept.displayInfo != nullptr) kept.displayInfo();
}

}  // namespace test_module
