// The generic rendering of types and type-parameter lists.
#include "walk/generic_rendering.h"

#include "frontend/front_end.h"
#include "walk/rendering.h"

namespace walk {

namespace {

// Deeper than any type written by hand; stops a binding cycle.
constexpr int kMaxDepth = 64;

RString nameText(const char16_t* name, unsigned int length) {
  if (name == nullptr || length == 0) return "";
  return conv_unicode_to_text(name, length);
}

}  // namespace

RString GenericRenderer::typeName(const a_type_reference* reference, const TypeBindings* bindings) const {
  return render(reference, bindings, 0);
}

// Only the outermost dimension becomes the dots, so String[][] gives "String[]...". A type that is
// not an array falls back to typeName and gets no dots.
RString GenericRenderer::varargsTypeName(const a_type_reference* reference, const TypeBindings* bindings) const {
  if (reference == nullptr || reference->type == nullptr || reference->type->kind != tk_array) {
    return typeName(reference, bindings);
  }
  RString text = reference->element != nullptr ? render(reference->element, bindings, 1)
                                               : erased(reference->type->declaration->element_type, 1);
  text += "...";
  return text;
}

// Under raw bindings the whole list disappears, bounds included, in step with render, which then
// erases every type.
RString GenericRenderer::typeParameterList(const a_type_parameter* first, const TypeBindings* bindings) const {
  if (first == nullptr || (bindings != nullptr && bindings->isRaw())) return "";
  RString text = "<";
  for (const a_type_parameter* p = first; p != nullptr; p = p->next) {
    if (p != first) text += ", ";
    text += nameText(p->name, p->name_length);
    for (const a_type_reference_list* b = p->bounds; b != nullptr; b = b->next) {
      text += b == p->bounds ? " extends " : " & ";
      text += render(b->reference, bindings, 1);
    }
  }
  text += ">";
  return text;
}

// Each nested step passes depth + 1, and past kMaxDepth the text is "", so a binding that leads
// back to itself ends instead of recursing forever. The raw test must come before the variable
// lookup: otherwise a variable would print its name where the erased type is due.
RString GenericRenderer::render(const a_type_reference* reference, const TypeBindings* bindings, int depth) const {
  if (reference == nullptr || reference->type == nullptr || depth > kMaxDepth) return "";
  const bool raw = bindings != nullptr && bindings->isRaw();
  if (raw) return erased(reference->type, depth);
  if (const a_type_parameter* variable = reference->type_variable) {
    if (const TypeBindings::Binding* b = bindings != nullptr ? bindings->find(variable) : nullptr) {
      // The value was written in another class's scope, so its own variables are looked up in
      // valueBindings, not in bindings. With B<U> extends A<List<U>>, A's T is bound to List<U>,
      // and U resolves through the set stored with that binding; if that set is null, U prints as
      // "U".
      return render(b->value, b->valueBindings, depth + 1);
    }
    return nameText(variable->name, variable->name_length);
  }
  const a_type& type = *reference->type;
  if (const char* keyword = primitiveTypeName(type.kind)) return keyword;
  switch (type.kind) {
    case tk_class:
    case tk_interface: {
      RString text;
      if (reference->enclosing != nullptr) {
        text = render(reference->enclosing, bindings, depth + 1);
        text += ".";
        // The enclosing text already qualifies the name, so the simple name is used here; going
        // through _namer could qualify it twice.
        text += declarationName(type.declaration);
      } else {
        text = _namer(type.declaration);
      }
      text += arguments(reference->type_arguments, bindings, depth);
      return text;
    }
    case tk_array: {
      // The written element reference comes first because it carries type arguments; the
      // declaration's element type has none and can only be erased. For int[][] the inner call
      // returns "int[]" and this level appends the second pair.
      RString text = reference->element != nullptr ? render(reference->element, bindings, depth + 1)
                     : type.declaration != nullptr  ? erased(type.declaration->element_type, depth + 1)
                                                    : RString("");
      // An element without text makes the whole array "", so no bare "[]" comes out.
      if (text.get_length() == 0) return "";
      text += "[]";
      return text;
    }
    default:
      return "";
  }
}

// Takes a type rather than a reference, so type arguments and enclosing parameterized types cannot
// appear: Map<K, V>[] becomes the namer's text for Map plus "[]".
RString GenericRenderer::erased(const a_type* type, int depth) const {
  if (type == nullptr || depth > kMaxDepth) return "";
  if (const char* keyword = primitiveTypeName(type->kind)) return keyword;
  switch (type->kind) {
    case tk_class:
    case tk_interface:
      return _namer(type->declaration);
    case tk_array: {
      RString text = type->declaration != nullptr ? erased(type->declaration->element_type, depth + 1) : RString("");
      if (text.get_length() == 0) return "";
      text += "[]";
      return text;
    }
    default:
      return "";
  }
}

RString GenericRenderer::arguments(const a_type_argument* first, const TypeBindings* bindings, int depth) const {
  if (first == nullptr) return "";
  RString text = "<";
  for (const a_type_argument* a = first; a != nullptr; a = a->next) {
    if (a != first) text += ", ";
    switch (a->kind) {
      case tak_any: text += "?"; break;
      case tak_extends: text += "? extends "; break;
      case tak_super: text += "? super "; break;
      case tak_type: break;
    }
    // An unbounded wildcard is complete as "?"; the other kinds append their type after the
    // prefix. With T bound to Integer, the arguments String and ? extends T give "<String, ?
    // extends Integer>".
    if (a->kind != tak_any) text += render(a->type, bindings, depth + 1);
  }
  text += ">";
  return text;
}

}  // namespace walk
