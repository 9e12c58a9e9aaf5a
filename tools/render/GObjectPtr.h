// An owning pointer for a GLib object (librsvg's handles and streams,
// pango's contexts and layouts): the object is unreferenced when the pointer
// goes. For the builds with librsvg and pango only.
#pragma once

#include <glib-object.h>

#include <memory>

namespace JwcRender {

struct ObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};

template <typename T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

}  // namespace JwcRender
