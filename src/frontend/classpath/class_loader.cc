// Loading class-file types into the model.
#include "frontend/classpath/class_loader.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "frontend/base/binary_name.h"
#include "frontend/classpath/access_flags.h"

namespace frontend {

// What a loaded type still needs for its members.
struct ClassLoader::Loaded {
  std::shared_ptr<const ClassFileInfo> info;  // shared with the class path, which keeps it
};

namespace {

std::u16string_view simpleOf(std::u16string_view binary) {
  const auto slash = binary.find_last_of(u'/');
  return slash == std::u16string_view::npos ? binary : binary.substr(slash + 1);
}

std::u16string dotted(std::string_view package) {
  std::u16string out;
  toUtf16(package, out);
  for (char16_t& c : out) c = c == u'/' ? u'.' : c;
  return out;
}

a_type_form formOf(std::uint16_t flags, bool isRecord) {
  if (isAnnotation(flags)) return tf_annotation;
  if (isInterface(flags)) return tf_interface;
  if ((flags & acc::kEnum) != 0) return tf_enum;
  return isRecord ? tf_record : tf_class;
}

}  // namespace

ClassLoader::ClassLoader(ModelBuilder& builder, ClassPath& classPath, Hooks hooks)
    : _builder(builder),
      _classPath(classPath),
      _hooks(std::move(hooks)),
      _generics(builder, [this](std::u16string_view name) { return loadOrPlaceholder(name); }) {}

ClassLoader::~ClassLoader() = default;

bool ClassLoader::packageExists(std::string_view package) {
  const Session session(*this);
  return _classPath.packageExists(package);
}

const ModuleImport* ClassLoader::moduleImport(std::string_view name) {
  const Session session(*this);
  return _classPath.moduleImport(name);
}

namespace {

// The loader whose session the calling thread is in, if any: calls it makes
// meanwhile are part of that session.
thread_local const ClassLoader* tSession = nullptr;

bool brokenBefore(const ClassLoader::BrokenClass* a, const ClassLoader::BrokenClass* b) {
  return a->path != b->path ? a->path < b->path : a->reason < b->reason;
}

}  // namespace

a_reference_type* ClassLoader::load(std::string_view binaryName) {
  if (tSession != this) {
    // Known already: no need to wait for a thread that is loading.
    std::optional<a_reference_type*> known;
    BrokenSet reached;
    {
      const std::shared_lock<std::shared_mutex> reading(_tablesMutex);
      if (auto it = _types.find(binaryName); it != _types.end()) {
        known = it->second;
        if (const BrokenSet* published = publishedFor(binaryName)) reached = *published;
      }
    }
    if (known) {
      tellCaller(reached);
      return *known;
    }
    parseAhead(binaryName);
  }
  const Session session(*this);
  return loadInSession(binaryName);
}

namespace {

// The class names a descriptor ("(ILjava/lang/String;)V") names.
void namesInDescriptor(std::u16string_view descriptor, std::vector<std::string>& out) {
  for (std::size_t at = descriptor.find(u'L'); at != std::u16string_view::npos; at = descriptor.find(u'L', at)) {
    const std::size_t end = descriptor.find(u';', at);
    if (end == std::u16string_view::npos) return;
    out.push_back(toUtf8(descriptor.substr(at + 1, end - at - 1)));
    at = end;
  }
}

// At most this many class files are parsed ahead for one call.
constexpr std::size_t kMostParsedAhead = 512;

}  // namespace

void ClassLoader::parseAhead(std::string_view binaryName) { parseAllAhead({std::string(binaryName)}); }

// A class file parsed ahead names the class files its definition loads:
// its supertypes and its outer class.
void ClassLoader::parseAllAhead(std::vector<std::string> names) {
  std::size_t parsed = 0;
  while (!names.empty() && parsed < kMostParsedAhead) {
    const std::string name = std::move(names.back());
    names.pop_back();
    bool fresh = false;
    const std::shared_ptr<const ClassFileInfo> info = _classPath.parseAhead(name, &fresh);
    if (info == nullptr || !fresh) continue;
    ++parsed;
    if (!info->superClass.empty()) names.push_back(toUtf8(info->superClass));
    for (const std::u16string& i : info->interfaces) names.push_back(toUtf8(i));
    for (const InnerClassInfo& inner : info->innerClasses) {
      if (inner.innerClass == info->thisClass && !inner.outerClass.empty()) names.push_back(toUtf8(inner.outerClass));
    }
  }
}

// Reading the members loads the classes their descriptors name and the
// member types.
void ClassLoader::parseMembersAhead(const a_reference_type* type) {
  if (type->binary_name == nullptr) return;
  const std::shared_ptr<const ClassFileInfo> info = _classPath.parseAhead(type->binary_name);
  if (info == nullptr) return;
  std::vector<std::string> names;
  for (const FieldInfo& field : info->fields) namesInDescriptor(field.descriptor, names);
  for (const MethodInfo& method : info->methods) {
    namesInDescriptor(method.descriptor, names);
    for (const std::u16string& thrown : method.exceptions) names.push_back(toUtf8(thrown));
  }
  for (const InnerClassInfo& inner : info->innerClasses) {
    if (inner.outerClass == info->thisClass) names.push_back(toUtf8(inner.innerClass));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  parseAllAhead(std::move(names));
}

a_reference_type* ClassLoader::loadInSession(std::string_view binaryName) {
  if (auto it = _types.find(binaryName); it != _types.end()) {
    reachKnown(publishedFor(binaryName));
    return it->second;
  }
  if (auto it = _defining.find(binaryName); it != _defining.end()) {
    if (it->second.node != kNoNode) reachNode(it->second.node);
    return it->second.type;
  }
  const std::string key(binaryName);
  setType(key, nullptr);  // also stops a cycle through a broken superclass chain
  if (!isSafeBinaryName(binaryName)) return nullptr;
  if (_hooks.findSource) {
    if (a_reference_type* source = _hooks.findSource(binaryName)) {
      setType(key, source);
      return source;
    }
  }
  const std::uint32_t node = beginNode();
  const auto entry = _defining.find(key);
  entry->second.node = node;
  _trace[node].name = &entry->first;
  const ClassLookup lookup = _classPath.find(binaryName);
  a_reference_type* type = nullptr;
  if (lookup.status == LookupStatus::Found && lookup.kind == FoundKind::SourceFile) {
    type = _hooks.loadSource ? _hooks.loadSource(lookup.sourcePath, binaryName) : nullptr;
  } else if (lookup.status == LookupStatus::Found) {
    type = define(binaryName, lookup);
  } else if (lookup.status == LookupStatus::Error) {
    reportBroken(lookup.relativePath, lookup.error);
  }
  setType(key, type);
  endNode(node);
  return type;
}

a_reference_type* ClassLoader::define(std::string_view binaryName, const ClassLookup& lookup) {
  ParsedClassFile parsed = _classPath.parse(lookup);
  const ClassFileStatus& status = parsed.status;
  if (!status.ok()) {
    reportBroken(lookup.relativePath,
                 std::string(classFileErrorText(status.error)) + " at byte " + std::to_string(status.offset));
    return nullptr;
  }
  auto loaded = std::make_unique<Loaded>(Loaded{std::move(parsed.info)});
  const ClassFileInfo& info = *loaded->info;
  if (info.isModuleInfo() || info.isPackageInfo() || toUtf8(info.thisClass) != binaryName) return nullptr;

  auto* unit = _builder.arena().make<a_compilation_unit>();
  unit->kind = cuk_class_file;
  unit->file_name = _builder.text(lookup.relativePath);
  if (_hooks.addUnit) _hooks.addUnit(unit);

  auto* t = _builder.arena().make<a_reference_type>();
  const InnerClassInfo* own = info.ownInnerClassEntry();
  std::optional<InnerClassInfo> listed;
  if (own == nullptr && (listed = entryInOuter(binaryName))) own = &*listed;
  t->kind = isInterface(info.accessFlags) ? dk_interface : dk_class;
  t->form = formOf(info.accessFlags, info.isRecord());
  const std::u16string simple(own != nullptr ? std::u16string_view(own->innerName) : simpleOf(info.thisClass));
  t->name = _builder.name(simple);
  t->name_length = static_cast<unsigned int>(simple.size());
  t->modifiers = own != nullptr ? modelModifiersForInnerClass(own->accessFlags) : modelModifiersForClass(info.accessFlags);
  t->binary_name = _builder.text(binaryName);
  t->compilation_unit = unit;
  t->is_anonymous = own != nullptr && own->innerName.empty();
  t->is_local = own != nullptr && own->outerClass.empty() && !own->innerName.empty();
  a_reference_type* outer = nullptr;
  if (own != nullptr && !own->outerClass.empty()) outer = load(toUtf8(own->outerClass));
  t->is_top_level = own == nullptr || (t->modifiers & MOD_STATIC) != 0 ||
                    (outer != nullptr && outer->kind == dk_interface);
  _builder.typeOf(t);
  setType(std::string(binaryName), t);
  if (info.signature.has_value()) setSignature(t, *info.signature);

  if (outer != nullptr) {
    // A member type lives in its outer type's member scope (which may be
    // being gathered).
    ensureMembers(outer);
    if (auto filling = _filling.find(outer); t->scope == nullptr && filling != _filling.end()) {
      ModelBuilder::addDeclaration(filling->second, t);
    } else if (t->scope == nullptr && outer->members != nullptr) {
      // The outer's members were published without it (its class file does
      // not list it), and other threads may be reading them: it belongs to
      // them but stays off their list, which never changes once published.
      t->scope = outer->members;
    } else if (t->scope == nullptr && _pending.count(outer) == 0) {
      // The outer is being defined: its members are not gathered yet.
      _awaitingOuter[outer].push_back(t);
    }
  }
  // Until it joins its outer's members, an awaiting member type stands in
  // its package.
  if (t->scope == nullptr) t->scope = _builder.package(dotted(packageOf(binaryName)))->package_scope;

  if (!info.superClass.empty()) {
    t->superclass = _builder.arena().make<a_class_reference>();
    t->superclass->reference_type = loadOrPlaceholder(info.superClass);
  }
  a_class_reference* last = nullptr;
  for (const std::u16string& name : info.interfaces) {
    auto* ref = _builder.arena().make<a_class_reference>();
    ref->reference_type = loadOrPlaceholder(name);
    (last == nullptr ? t->interfaces : last->next) = ref;
    last = ref;
  }
  addTypeGenerics(t, info);
  _pending.emplace(t, std::move(loaded));
  if (_awaitingOuter.count(t) != 0) ensureMembers(t);
  return t;
}

void ClassLoader::addTypeGenerics(a_reference_type* type, const ClassFileInfo& info) {
  // An interface's superclass and java.lang.Object are not written.
  const bool writesSuperclass = type->kind == dk_class && type->superclass != nullptr &&
                                info.superClass != u"java/lang/Object";
  ClassSignature signature;
  if (info.signature.has_value() && parseClassSignature(*info.signature, signature)) {
    const SignatureModel::Variables around{nullptr, type};
    _generics.parameters(signature.typeParameters, type, around);
    if (writesSuperclass) type->written_superclass = _generics.reference(signature.superclass, around);
    type->written_interfaces = _generics.references(signature.superinterfaces, around);
    return;
  }
  if (writesSuperclass) type->written_superclass = _builder.reference(_builder.typeOf(type->superclass->reference_type));
  std::vector<a_reference_type*> interfaces;
  for (const a_class_reference* i = type->interfaces; i != nullptr; i = i->next) interfaces.push_back(i->reference_type);
  type->written_interfaces = _generics.erasedReferences(interfaces);
}

void ClassLoader::addMethodGenerics(a_method* method, const a_reference_type* type,
                                    const MethodSignature* signature) {
  if (signature == nullptr) {
    std::vector<a_reference_type*> thrown;
    for (const a_class_reference* t = method->throws; t != nullptr; t = t->next) thrown.push_back(t->reference_type);
    method->written_throws = _generics.erasedReferences(thrown);
    return;
  }
  _generics.parameters(signature->typeParameters, method, SignatureModel::Variables{nullptr, type});
  const SignatureModel::Variables around{method->type_parameters, type};
  // The model's parameters are the signature's: those the compiler added
  // in front of the descriptor's were left out.
  std::size_t index = 0;
  for (a_declaration* d = method->parameters->declarations; d != nullptr && index < signature->parameters.size();
       d = d->next, ++index) {
    _generics.fill(static_cast<a_variable*>(d)->type, signature->parameters[index], around);
  }
  if (method->result_type != nullptr) _generics.fill(method->result_type, signature->result, around);
  if (!signature->throws.empty()) {
    method->written_throws = _generics.references(signature->throws, around);
  } else {
    std::vector<a_reference_type*> thrown;
    for (const a_class_reference* t = method->throws; t != nullptr; t = t->next) thrown.push_back(t->reference_type);
    method->written_throws = _generics.erasedReferences(thrown);
  }
}

// A class file made by a link step (the JDK's "Holder" classes) may lack the
// InnerClasses entry for itself that a compiler writes. When the binary name
// looks nested ("p/Outer$Holder"), the outer class's own entry for it makes
// it a member type all the same, with the flags given there. The outer is
// loaded for that; its class file is still at hand, its members being
// unread or being read.
std::optional<InnerClassInfo> ClassLoader::entryInOuter(std::string_view binaryName) {
  const std::size_t dollar = binaryName.find_last_of('$');
  const std::size_t slash = binaryName.find_last_of('/');
  if (dollar == std::string_view::npos || dollar + 1 == binaryName.size() ||
      (slash != std::string_view::npos && dollar <= slash + 1)) {
    return std::nullopt;
  }
  const std::string_view outerName = binaryName.substr(0, dollar);
  a_reference_type* outer = load(outerName);
  if (outer == nullptr) return std::nullopt;
  const Loaded* loaded = nullptr;
  if (auto it = _pending.find(outer); it != _pending.end()) loaded = it->second.get();
  if (auto it = _reading.find(outer); loaded == nullptr && it != _reading.end()) loaded = it->second;
  if (loaded == nullptr) return std::nullopt;
  std::u16string inner;
  toUtf16(binaryName, inner);
  for (const InnerClassInfo& entry : loaded->info->innerClasses) {
    if (entry.innerClass == inner && entry.outerClass == loaded->info->thisClass && !entry.innerName.empty()) {
      return entry;
    }
  }
  return std::nullopt;
}

// The members are gathered in a scope that is made the type's only when it
// is complete: a thread that finds members there finds all of them.
void ClassLoader::ensureMembers(a_reference_type* type) {
  const bool nested = tSession == this;
  if (std::atomic_ref<a_scope*>(type->members).load(std::memory_order_acquire) != nullptr) {
    if (nested) {
      reachKnown(publishedForMembers(type));
    } else if (_anyBroken.load(std::memory_order_acquire)) {
      BrokenSet reached;
      {
        const std::shared_lock<std::shared_mutex> reading(_tablesMutex);
        if (const BrokenSet* known = publishedForMembers(type)) reached = *known;
      }
      tellCaller(reached);
    }
    return;
  }
  // Source types, array types and placeholders have their members from the start.
  if (type->compilation_unit == nullptr || type->compilation_unit->kind != cuk_class_file) return;
  if (!nested) parseMembersAhead(type);
  const Session session(*this);
  if (auto read = _memberNodes.find(type); read != _memberNodes.end()) {
    reachNode(read->second);
    return;
  }
  auto it = _pending.find(type);
  if (it == _pending.end()) {
    if (type->members != nullptr) {
      // Read by another thread since the look above.
      reachKnown(publishedForMembers(type));
    } else if (auto defining = type->binary_name == nullptr ? _defining.end()
                                                            : _defining.find(std::string_view(type->binary_name));
               defining != _defining.end() && defining->second.node != kNoNode) {
      // Being defined in this session: its members are read when it is.
      reachNode(defining->second.node);
    }
    return;
  }
  std::unique_ptr<Loaded> loaded = std::move(it->second);
  _pending.erase(it);
  const std::uint32_t node = beginNode();
  _trace[node].members = type;
  _memberNodes.emplace(type, node);
  a_scope* members = _builder.newScope(sk_reference_type, type, _builder.root());
  _filling.emplace(type, members);
  _reading.emplace(type, loaded.get());
  addFields(members, *loaded->info);
  addMethods(type, members, *loaded->info);
  addMemberTypes(type, members, *loaded->info);
  _reading.erase(type);
  endNode(node);
}

void ClassLoader::setType(const std::string& binaryName, a_reference_type* type) {
  if (auto it = _defining.find(binaryName); it != _defining.end()) {
    it->second.type = type;
  } else {
    _defining.emplace(binaryName, Defining{type, kNoNode});
  }
}

// What one call from outside loads, with all it loads in turn, is seen by
// other threads only once it is whole: the types it defined and the member
// scopes it gathered are published when it returns.
ClassLoader::Session::Session(ClassLoader& loader) : _loader(loader), _lock(loader._mutex) {
  if (_loader._depth++ == 0) tSession = &_loader;
}

ClassLoader::Session::~Session() {
  if (--_loader._depth != 0) return;
  tSession = nullptr;
  {
    const std::unique_lock<std::shared_mutex> writing(_loader._tablesMutex);
    for (auto& [name, defined] : _loader._defining) _loader._types[name] = defined.type;
    _loader._signatures.merge(_loader._sessionSignatures);
  }
  _loader._sessionSignatures.clear();
  _loader._defining.clear();
  for (auto& [type, members] : _loader._filling) {
    std::atomic_ref<a_scope*>(const_cast<a_reference_type*>(type)->members).store(members, std::memory_order_release);
  }
  _loader._filling.clear();
  _loader._trace.clear();
  _loader._memberNodes.clear();
}

// A broken class file found by the call in progress.
void ClassLoader::reportBroken(const std::string& path, std::string reason) {
  _broken.push_back(std::make_unique<BrokenClass>(BrokenClass{_broken.size(), path, std::move(reason)}));
  merge(_trace[_frames.back()].reached, BrokenSet{_broken.back().get()});
}

// The nodes are numbered in the order the calls begin; a node's part of the
// graph is complete when the call of its earliest node returns (Tarjan's
// algorithm, run by the calls themselves).
std::uint32_t ClassLoader::beginNode() {
  const auto node = static_cast<std::uint32_t>(_trace.size());
  TraceNode fresh;
  fresh.low = node;
  _trace.push_back(std::move(fresh));
  _traceStack.push_back(node);
  _frames.push_back(node);
  return node;
}

void ClassLoader::endNode(std::uint32_t node) {
  _frames.pop_back();
  if (_trace[node].low == node) {
    // The part of the graph whose earliest node this is is complete: each of
    // its nodes reaches what any of them reaches.
    const auto first = std::find(_traceStack.rbegin(), _traceStack.rend(), node).base() - 1;
    BrokenSet reached;
    for (auto k = first; k != _traceStack.end(); ++k) merge(reached, _trace[*k].reached);
    for (auto k = first; k != _traceStack.end(); ++k) {
      TraceNode& part = _trace[*k];
      part.onStack = false;
      part.reached = reached;
      if (reached.empty()) continue;
      const std::unique_lock<std::shared_mutex> writing(_tablesMutex);
      if (part.name != nullptr) _reachedByName[*part.name] = reached;
      if (part.members != nullptr) _reachedByMembers[part.members] = reached;
      _anyBroken.store(true, std::memory_order_release);
    }
    _traceStack.erase(first, _traceStack.end());
  }
  const TraceNode& done = _trace[node];
  if (_frames.empty()) {
    tellCaller(done.reached);
    return;
  }
  TraceNode& caller = _trace[_frames.back()];
  if (done.onStack) {
    caller.low = std::min(caller.low, done.low);
  } else {
    merge(caller.reached, done.reached);
  }
}

void ClassLoader::reachNode(std::uint32_t node) {
  if (_frames.empty()) {
    tellCaller(_trace[node].reached);
    return;
  }
  TraceNode& caller = _trace[_frames.back()];
  const TraceNode& met = _trace[node];
  if (met.onStack) {
    caller.low = std::min(caller.low, node);
  } else {
    merge(caller.reached, met.reached);
  }
}

void ClassLoader::reachKnown(const BrokenSet* reached) {
  if (reached == nullptr || reached->empty()) return;
  if (_frames.empty()) {
    tellCaller(*reached);
  } else {
    merge(_trace[_frames.back()].reached, *reached);
  }
}

// Read by the session's thread, or under a shared _tablesMutex.
const ClassLoader::BrokenSet* ClassLoader::publishedFor(std::string_view binaryName) const {
  if (!_anyBroken.load(std::memory_order_acquire)) return nullptr;
  const auto it = _reachedByName.find(binaryName);
  return it == _reachedByName.end() ? nullptr : &it->second;
}

const ClassLoader::BrokenSet* ClassLoader::publishedForMembers(const a_reference_type* type) const {
  if (!_anyBroken.load(std::memory_order_acquire)) return nullptr;
  const auto it = _reachedByMembers.find(type);
  return it == _reachedByMembers.end() ? nullptr : &it->second;
}

void ClassLoader::tellCaller(const BrokenSet& reached) const {
  if (!_hooks.reachBrokenClass) return;
  for (const BrokenClass* broken : reached) _hooks.reachBrokenClass(*broken);
}

void ClassLoader::merge(BrokenSet& into, const BrokenSet& from) {
  if (from.empty()) return;
  BrokenSet both;
  both.reserve(into.size() + from.size());
  std::set_union(into.begin(), into.end(), from.begin(), from.end(), std::back_inserter(both), brokenBefore);
  into = std::move(both);
}

// Kept with the call's other definitions until they are published.
void ClassLoader::setSignature(const a_declaration* declaration, const std::u16string& signature) {
  _sessionSignatures.emplace(declaration, signature);
}

// The entries stay where they are when the call's join the published ones,
// so what this returns stays valid.
const std::u16string* ClassLoader::signature(const a_declaration* declaration) const {
  if (tSession == this) {
    if (auto it = _sessionSignatures.find(declaration); it != _sessionSignatures.end()) return &it->second;
  }
  const std::shared_lock<std::shared_mutex> reading(_tablesMutex);
  auto it = _signatures.find(declaration);
  return it == _signatures.end() ? nullptr : &it->second;
}

namespace {

// A record's component is the instance field of its name.
bool isRecordComponent(const ClassFileInfo& info, const FieldInfo& field) {
  if (!info.isRecord() || (field.accessFlags & acc::kStatic) != 0) return false;
  for (const RecordComponentInfo& component : *info.recordComponents) {
    if (component.name == field.name && component.descriptor == field.descriptor) return true;
  }
  return false;
}

}  // namespace

void ClassLoader::addFields(a_scope* members, const ClassFileInfo& info) {
  for (const FieldInfo& field : info.fields) {
    if (field.isSynthetic()) continue;
    FieldType fieldType;
    if (!parseFieldDescriptor(field.descriptor, fieldType)) continue;
    auto* v = _builder.arena().make<a_variable>();
    v->kind = dk_variable;
    v->name = _builder.name(field.name);
    v->name_length = static_cast<unsigned int>(field.name.size());
    v->modifiers = modelModifiersForField(field.accessFlags);
    v->type = _builder.reference(typeOf(fieldType));
    v->is_field = true;
    v->is_enum_constant = (field.accessFlags & acc::kEnum) != 0;
    v->is_record_component = isRecordComponent(info, field);
    ModelBuilder::addDeclaration(members, v);
    if (field.signature.has_value()) {
      setSignature(v, *field.signature);
      TypeSignature signature;
      if (parseFieldSignature(*field.signature, signature)) {
        const a_declaration* owner = members->declaration;
        _generics.fill(v->type, signature, SignatureModel::Variables{nullptr, owner});
      }
    }
  }
}

void ClassLoader::addMethods(a_reference_type* type, a_scope* members, const ClassFileInfo& info) {
  for (const MethodInfo& method : info.methods) {
    if (!method.isMember()) continue;
    MethodDescriptor descriptor;
    if (!parseMethodDescriptor(method.descriptor, descriptor)) continue;
    auto* m = _builder.arena().make<a_method>();
    m->kind = dk_method;
    m->is_constructor = method.isConstructor();
    if (m->is_constructor) {
      m->name = type->name;
      m->name_length = type->name_length;
    } else {
      m->name = _builder.name(method.name);
      m->name_length = static_cast<unsigned int>(method.name.size());
    }
    m->modifiers = modelModifiersForMethod(method.accessFlags, info.majorVersion);
    m->is_varargs = method.isVarargs();
    m->is_default = type->kind == dk_interface && method.hasCode && (m->modifiers & (MOD_STATIC | MOD_PRIVATE)) == 0;
    ModelBuilder::addDeclaration(members, m);
    m->parameters = _builder.newScope(sk_method, m, members);
    if (method.signature.has_value()) setSignature(m, *method.signature);
    if (method.defaultValue.has_value()) {
      m->default_value = _builder.name(*method.defaultValue);
      m->default_value_length = static_cast<unsigned int>(method.defaultValue->size());
    }

    // The descriptor of a constructor may start with parameters the compiler
    // added (the outer instance, an enum's name and ordinal); the generic
    // signature leaves them out, so it tells how many are the source's.
    std::size_t skip = 0;
    MethodSignature signature;
    const bool parsed = method.signature.has_value() && parseMethodSignature(*method.signature, signature);
    const bool generic = parsed && signature.parameters.size() <= descriptor.parameters.size();
    if (method.signature.has_value()) {
      if (generic) skip = descriptor.parameters.size() - signature.parameters.size();
    } else if (m->is_constructor && !type->is_top_level && !descriptor.parameters.empty()) {
      skip = 1;  // an inner class's constructor takes its outer instance first
    }
    const std::size_t named = method.parameters.has_value() ? method.parameters->size() : 0;
    for (std::size_t i = skip; i < descriptor.parameters.size(); ++i) {
      auto* p = _builder.arena().make<a_variable>();
      p->kind = dk_variable;
      p->is_parameter = true;
      p->type = _builder.reference(typeOf(descriptor.parameters[i]));
      const std::size_t nameIndex = named == descriptor.parameters.size() ? i : i - skip;
      if (nameIndex < named && !(*method.parameters)[nameIndex].name.empty()) {
        const std::u16string& name = (*method.parameters)[nameIndex].name;
        p->name = _builder.name(name);
        p->name_length = static_cast<unsigned int>(name.size());
      }
      ModelBuilder::addDeclaration(m->parameters, p);
    }
    if (!m->is_constructor) m->result_type = _builder.reference(typeOf(descriptor.result));
    a_class_reference* last = nullptr;
    for (const std::u16string& thrown : method.exceptions) {
      auto* ref = _builder.arena().make<a_class_reference>();
      ref->reference_type = loadOrPlaceholder(thrown);
      (last == nullptr ? m->throws : last->next) = ref;
      last = ref;
    }
    addMethodGenerics(m, type, generic ? &signature : nullptr);
  }
}

void ClassLoader::addMemberTypes(a_reference_type* type, a_scope* members, const ClassFileInfo& info) {
  const auto awaiting = _awaitingOuter.find(type);
  std::vector<a_reference_type*> early;
  if (awaiting != _awaitingOuter.end()) {
    early = std::move(awaiting->second);
    _awaitingOuter.erase(awaiting);
  }
  for (const InnerClassInfo& inner : info.innerClasses) {
    if (inner.outerClass != info.thisClass || inner.innerName.empty()) continue;
    if (isSynthetic(inner.accessFlags)) continue;
    a_reference_type* member = load(toUtf8(inner.innerClass));  // a later one adds itself to the members
    if (member != nullptr && std::find(early.begin(), early.end(), member) != early.end()) {
      ModelBuilder::addDeclaration(members, member);
    }
  }
}

a_type* ClassLoader::typeOf(const FieldType& type) {
  a_type* t = nullptr;
  if (type.kind == FieldType::Kind::Class) {
    t = classType(type.className);
  } else {
    switch (type.base) {
      case BaseType::Byte: t = _builder.basicType(tk_byte); break;
      case BaseType::Char: t = _builder.basicType(tk_char); break;
      case BaseType::Double: t = _builder.basicType(tk_double); break;
      case BaseType::Float: t = _builder.basicType(tk_float); break;
      case BaseType::Int: t = _builder.basicType(tk_int); break;
      case BaseType::Long: t = _builder.basicType(tk_long); break;
      case BaseType::Short: t = _builder.basicType(tk_short); break;
      case BaseType::Boolean: t = _builder.basicType(tk_boolean); break;
      case BaseType::Void: t = _builder.basicType(tk_void); break;
    }
  }
  for (int i = 0; i < type.dimensions; ++i) t = _builder.arrayOf(t, load("java/lang/Object"));
  return t;
}

a_type* ClassLoader::classType(std::u16string_view internalName) {
  return _builder.typeOf(loadOrPlaceholder(internalName));
}

a_reference_type* ClassLoader::loadOrPlaceholder(std::u16string_view internalName) {
  const std::string binary = toUtf8(internalName);
  if (a_reference_type* t = load(binary)) return t;
  return _builder.placeholder(binary);
}


}  // namespace frontend
