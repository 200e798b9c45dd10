#pragma once
// Marks a template field as read-only for template authoring tools; no run-time effect.
struct EditorReadOnlyAttribute {};
