// GLSL shaders over libepoxy: compiling stages, linking the program, its
// error blocks, switching it on and off, uniforms, sampler textures and
// vertex attributes.
// libepoxy's headers must come before any other GL header.
#include <epoxy/gl.h>

#include "graphics/ofShader.h"

#include "graphics/ofTexture.h"
#include "platform/ofPlatform.h"
#include "utils/ofLog.h"
#include "utils/ofMatrix4x4.h"
#include "utils/ofUtils.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Kept for the whole process and shared by every ofShader, since the answer belongs to the driver
// and not to one program.
int shaderSupport = -1;  // the driver compiles GLSL: -1 not asked yet, 0 no, 1 yes

// Whether there is a context whose driver has GLSL shaders (asked once).
bool shadersAvailable() {
    // The context is tested on each call and before the version is asked: without one there is no
    // driver to ask, and a stored 0 would refuse shaders for good.
    if (!ofPlatformHasGLContext()) return false;
    // epoxy_gl_version() gives ten times the major version plus the minor, so 20 is GL 2.0, where
    // GLSL became part of core GL.
    if (shaderSupport < 0) shaderSupport = epoxy_gl_version() >= 20 ? 1 : 0;
    return shaderSupport == 1;
}

// The word for a stage in log lines. compileStage() calls it before checking the type, so the
// default has to cover any value.
const char* stageName(GLenum type) {
    switch (type) {
        case GL_VERTEX_SHADER:
            return "vertex";
        case GL_FRAGMENT_SHADER:
            return "fragment";
        case GL_GEOMETRY_SHADER:
            return "geometry";
        default:
            return "unknown";
    }
}

// The header line and then the driver's log, one indented line each, as
// one log entry.
void logBlock(const std::string& header, const std::string& driverLog) {
    // For example the log "a\r\n\nb" adds "\n    a" and "\n    b" to the header: getline() leaves
    // the carriage return in place, and lines left empty are dropped.
    std::string block = header;
    std::istringstream lines(driverLog);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) block += "\n    " + line;
    }
    ofLog(OF_ERROR, block);
}

// GL counts the terminating NUL in the log length and gives 0 when there is no log. The buffer has
// at least one zeroed byte, and returning through c_str() cuts the text at the NUL: the log "abc"
// has length 4 and comes back as 3 characters.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.c_str();
}

// Works like shaderLog(), for a program. It must run before glDeleteProgram(), as the log goes
// with the program.
std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.c_str();
}

// The whole of a regular file, or false with the reason.
bool readTextFile(const std::string& path, std::string& text, std::string& why) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        why = "there is no such file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    // Binary mode hands the compiler the file's bytes with their line endings untouched.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // The file stream is tested, not contents: inserting an empty file sets the fail bit on
    // contents only, so an empty file passes as empty text.
    if (!file) {
        why = "it can't be read";
        return false;
    }
    text = contents.str();
    return true;
}

// Makes program the one in use for the lifetime of the object unless it
// already is, and puts the previous one back.
class ProgramInUse {
public:
    // glUniform calls write to the program in use, so a setter holds one of these around its call.
    // With alreadyInUse there is neither a query nor a switch, and the destructor has nothing to
    // undo.
    ProgramInUse(GLuint program, bool alreadyInUse) {
        if (alreadyInUse) return;
        glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
        switched = static_cast<GLuint>(previous) != program;
        if (switched) glUseProgram(program);
    }
    ~ProgramInUse() {
        if (switched) glUseProgram(static_cast<GLuint>(previous));
    }
    // A copy would put the previous program back a second time, at some later moment.
    ProgramInUse(const ProgramInUse&) = delete;
    ProgramInUse& operator=(const ProgramInUse&) = delete;

private:
    // Only meaningful while switched is true.
    GLint previous = 0;
    bool switched = false;
};

}  // namespace

// A shader that was never loaded makes no GL call here, so it may outlive the context.
ofShader::~ofShader() { unload(); }

bool ofShader::load(std::string vertName, std::string fragName) {
    // Comes before every check, so a load that is refused or fails leaves the shader empty instead
    // of keeping the earlier program.
    unload();
    if (!shadersAvailable()) {
        ofLog(OF_ERROR, std::string(ofPlatformHasGLContext()
                                        ? "ofShader - the driver has no GLSL shaders. not loading..."
                                        : "ofShader - there is no GL context yet: load shaders once the window is open. "
                                          "not loading..."));
        return false;
    }
    if (vertName.empty() && fragName.empty()) {
        ofLog(OF_ERROR, "ofShader - load() needs a vertex or a fragment shader file. not loading...");
        return false;
    }
    // The vertex stage goes first and the first failure ends the load, so with two broken files
    // only the vertex one is reported.
    const std::pair<GLenum, std::string> files[2] = {{GL_VERTEX_SHADER, vertName}, {GL_FRAGMENT_SHADER, fragName}};
    for (const auto& [type, name] : files) {
        if (name.empty()) continue;
        const std::string path = ofToDataPath(name);
        std::string source;
        std::string why;
        if (!readTextFile(path, source, why)) {
            ofLog(OF_ERROR, "ofShader - can't read the %s shader \"%s\": %s. not loading...", stageName(type),
                  path.c_str(), why.c_str());
            // Frees a vertex stage that may already be compiled when the fragment file fails, and
            // clears stageFailed so that this failure can't block a later build from source.
            unload();
            return false;
        }
        if (!compileStage(type, source, path)) {
            unload();
            return false;
        }
    }
    return linkProgram();
}

// Unlike load() this doesn't start from an empty shader: stages gather over several calls until
// linkProgram() takes them. The empty name makes the log lines mention the stage alone.
bool ofShader::setupShaderFromSource(GLenum type, std::string source) {
    if (!shadersAvailable()) {
        ofLog(OF_ERROR, std::string(ofPlatformHasGLContext()
                                        ? "ofShader - the driver has no GLSL shaders. not compiling..."
                                        : "ofShader - there is no GL context yet: set up shaders once the window is "
                                          "open. not compiling..."));
        return false;
    }
    return compileStage(type, source, "");
}

bool ofShader::compileStage(GLenum type, const std::string& source, const std::string& name) {
    const std::string what = std::string(stageName(type)) + " shader" + (name.empty() ? "" : " \"" + name + "\"");
    // Geometry shaders are core from GL 3.2, which is version 32 here.
    const bool geometry = type == GL_GEOMETRY_SHADER && epoxy_gl_version() >= 32;
    if (type != GL_VERTEX_SHADER && type != GL_FRAGMENT_SHADER && !geometry) {
        ofLog(OF_ERROR, "ofShader - 0x%04x is not a shader type the driver has. not compiling...",
              static_cast<unsigned>(type));
        // Remembered as well as returned, so linkProgram() refuses even if the caller ignored the
        // result. This exit comes before the unload below, so a program already linked can still
        // be used until that linkProgram() call.
        stageFailed = true;
        return false;
    }
    // A stage after a link starts a new program.
    if (loaded) unload();
    if (source.find('\0') != std::string::npos) {
        ofLog(OF_ERROR, "ofShader - the %s holds a NUL byte. not compiling...", what.c_str());
        // Has to be set after the unload above, which clears the flag.
        stageFailed = true;
        return false;
    }
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    // The explicit length makes GL take the whole string instead of looking for a terminator. GL
    // copies the text, so source needn't outlive the call.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log is read before the shader is deleted, since it goes with it.
        logBlock("ofShader - the " + what + " did not compile:", shaderLog(shader));
        glDeleteShader(shader);
        stageFailed = true;
        return false;
    }
    // Drivers may leave a log for a stage that compiled, usually warnings.
    const std::string warnings = shaderLog(shader);
    if (!warnings.empty()) ofLog(OF_VERBOSE, "ofShader - the " + what + " compiled with: " + warnings);
    // At most one stage of each type is kept. The old one goes only after the new one has
    // compiled: vertex A followed by vertex B leaves just B. The loop must stop after erase(),
    // which invalidates the iterator.
    for (auto it = stages.begin(); it != stages.end(); ++it) {
        if (it->type == type) {
            glDeleteShader(it->id);
            stages.erase(it);
            break;
        }
    }
    // From here the list owns the shader object; linkProgram() or unload() deletes it.
    stages.push_back({type, shader, name});
    return true;
}

bool ofShader::linkProgram() {
    if (!shadersAvailable()) {
        ofLog(OF_ERROR, "ofShader - there is no GL context with GLSL shaders. not linking...");
        return false;
    }
    // Tested before the empty list, so that a lone failed stage is reported as such. unload()
    // drops the good stages too and clears the flag: after a good vertex and a bad fragment stage,
    // both must be set up again.
    if (stageFailed) {
        ofLog(OF_ERROR, "ofShader - a shader stage did not compile. not linking...");
        unload();
        return false;
    }
    if (stages.empty()) {
        ofLog(OF_ERROR, std::string(loaded ? "ofShader - the program is linked already: set up its stages again to link anew"
                                           : "ofShader - no shader stage to link. not linking..."));
        // A link empties the list, so a second call in a row finds no stages and returns true with
        // the program kept; with nothing ever linked it returns false.
        return loaded;
    }
    // No earlier program can be lost here: compileStage() unloads a linked one before it adds a
    // stage, and a failed link resets program to 0.
    program = glCreateProgram();
    std::string names;
    for (const Stage& stage : stages) {
        glAttachShader(program, stage.id);
        // Builds a list such as "a.vert", "b.frag" for the error header; stages given as text have
        // no name and are left out.
        if (!stage.name.empty()) names += (names.empty() ? "\"" : ", \"") + stage.name + "\"";
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    const std::string log = programLog(program);
    // The program keeps its own linked code, so the shader objects can go whether or not the link
    // worked. GL would hold back the deletion of a shader that is still attached.
    for (const Stage& stage : stages) {
        glDetachShader(program, stage.id);
        glDeleteShader(stage.id);
    }
    stages.clear();
    if (linked != GL_TRUE) {
        logBlock("ofShader - the program" + (names.empty() ? "" : " of " + names) + " did not link:", log);
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    if (!log.empty()) ofLog(OF_VERBOSE, "ofShader - the program linked with: " + log);
    loaded = true;
    readLocations();
    return true;
}

void ofShader::unload() {
    // Must come first: it puts the earlier program and textures back while this program still
    // exists. GL only marks a program that is in use for deletion.
    end();
    if (ofPlatformHasGLContext()) {
        for (const Stage& stage : stages) glDeleteShader(stage.id);
        if (program != 0) glDeleteProgram(program);
    }
    stages.clear();
    program = 0;
    loaded = false;
    stageFailed = false;
    // Locations hold for one linked program only. Forgetting the warnings lets the next program
    // report its own missing names.
    uniforms.clear();
    attributes.clear();
    warned.clear();
}

void ofShader::begin() {
    if (!loaded) {
        warnOnce("begin", "ofShader - begin() on a shader that is not loaded: drawing goes on without it");
        return;
    }
    // A second begin() would save this very program as the previous one, and end() could then no
    // longer restore the real one.
    if (active) return;
    glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    glUseProgram(program);
    active = true;
}

void ofShader::end() {
    if (!active) return;
    active = false;
    if (!savedUnits.empty()) {
        // Rebinding has to switch the active unit, so the caller's unit is noted here and put back
        // after the loop.
        GLint activeUnit = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
        for (const auto& [unit, binding] : savedUnits) {
            glActiveTexture(unit);
            glBindTexture(binding.first, static_cast<GLuint>(binding.second));
        }
        glActiveTexture(static_cast<GLenum>(activeUnit));
        savedUnits.clear();
    }
    glUseProgram(static_cast<GLuint>(savedProgram));
}

void ofShader::warnOnce(const std::string& key, const std::string& message) {
    // insert() reports true only for a new key. Callers prefix the key ("uniform ", "attribute ",
    // "unit ", "texture "), so different warnings about one name don't silence each other.
    if (warned.insert(key).second) ofLog(OF_WARNING, message);
}

// Asks the driver each time, bypassing the stored locations and the warning.
GLint ofShader::getUniformLocation(const std::string& name) const {
    return loaded ? glGetUniformLocation(program, name.c_str()) : -1;
}

GLint ofShader::getAttributeLocation(const std::string& name) const {
    return loaded ? glGetAttribLocation(program, name.c_str()) : -1;
}

void ofShader::readLocations() {
    GLint count = 0;
    GLint longest = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The longest name already includes its NUL. The same buffer serves all uniforms and is
    // resized below for the attributes.
    std::vector<char> name(static_cast<size_t>(std::max(longest, 1)) + 1);
    for (GLint i = 0; i < count; ++i) {
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &type,
                           name.data());
        std::string found = name.data();
        uniforms[found] = glGetUniformLocation(program, found.c_str());
        // An array answers to its bare name too.
        if (found.size() > 3 && found.compare(found.size() - 3, 3, "[0]") == 0) {
            // "weights[0]", 10 characters, is stored a second time as "weights". The length test
            // above makes sure at least one character is left.
            uniforms[found.substr(0, found.size() - 3)] = uniforms[found];
        }
    }
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    name.assign(static_cast<size_t>(std::max(longest, 1)) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        glGetActiveAttrib(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &type,
                          name.data());
        // Built-in attributes such as gl_Vertex can be listed too; their location is -1.
        attributes[name.data()] = glGetAttribLocation(program, name.data());
    }
}

GLint ofShader::uniform(const std::string& name) {
    if (!loaded) return -1;
    auto found = uniforms.find(name);
    // Names not listed at link time, such as the element "weights[2]", are asked for once. The
    // answer is stored even when it is -1, so a missing name costs one query.
    if (found == uniforms.end()) found = uniforms.emplace(name, getUniformLocation(name)).first;
    if (found->second < 0) {
        warnOnce("uniform " + name,
                 "ofShader - the program has no uniform \"" + name + "\" (or doesn't use it): not set");
    }
    return found->second;
}

GLint ofShader::attribute(const std::string& name) {
    if (!loaded) return -1;
    // Every active attribute was read at link time: no GL query here, as
    // attributes are set between glBegin and glEnd, where queries fail.
    auto found = attributes.find(name);
    // Stored as missing without asking GL, so readLocations() must have run for this program;
    // linkProgram() sees to that.
    if (found == attributes.end()) found = attributes.emplace(name, -1).first;
    if (found->second < 0) {
        warnOnce("attribute " + name,
                 "ofShader - the program has no attribute \"" + name + "\" (or doesn't use it): not set");
    }
    return found->second;
}

// The pattern of all uniform setters: find the location first, so a missing name causes no program
// switch, then hold the program in use until the function returns, after the value is written.
void ofShader::setUniform1i(const std::string& name, int v1) {
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    glUniform1i(at, v1);
}

void ofShader::setUniform2i(const std::string& name, int v1, int v2) {
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    glUniform2i(at, v1, v2);
}

void ofShader::setUniform1f(const std::string& name, float v1) {
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    glUniform1f(at, v1);
}

void ofShader::setUniform2f(const std::string& name, float v1, float v2) {
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    glUniform2f(at, v1, v2);
}

void ofShader::setUniform3f(const std::string& name, float v1, float v2, float v3) {
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    glUniform3f(at, v1, v2, v3);
}

void ofShader::setUniform4f(const std::string& name, float v1, float v2, float v3, float v4) {
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    glUniform4f(at, v1, v2, v3, v4);
}

void ofShader::setUniform1fv(const std::string& name, const float* values, int count) {
    // Checked before the name is looked up, so an empty call logs no warning about a missing
    // uniform.
    if (values == nullptr || count <= 0) return;
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    glUniform1fv(at, count, values);
}

void ofShader::setUniformMatrix4f(const std::string& name, const ofMatrix4x4& m) {
    const GLint at = uniform(name);
    if (at < 0) return;
    const ProgramInUse use(program, active);
    // GL_FALSE sends the 16 floats in the order they are stored, without transposing them.
    glUniformMatrix4fv(at, 1, GL_FALSE, m.getPtr());
}

void ofShader::setUniformTexture(const std::string& name, ofTexture& texture, int unit) {
    // Leaves before any GL query, as a shader that isn't loaded may have no context behind it.
    if (!loaded) return;
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    if (unit < 0 || unit >= units) {
        // The key holds the sampler's name and not the unit, so a second bad unit for the same
        // name stays silent. With 32 units the valid range is 0 to 31.
        warnOnce("unit " + name, "ofShader - setUniformTexture(\"" + name + "\"): texture unit " + std::to_string(unit) +
                                     " is not one of the driver's 0 to " + std::to_string(units - 1) + ": not set");
        return;
    }
    if (!texture.isAllocated()) {
        warnOnce("texture " + name, "ofShader - setUniformTexture(\"" + name + "\"): the texture is not allocated: not set");
        return;
    }
    // Looked up before anything is bound, so a missing sampler leaves the unit's texture alone.
    const GLint at = uniform(name);
    if (at < 0) return;
    const GLenum target = static_cast<GLenum>(texture.textureData.target);
    const GLenum unitName = GL_TEXTURE0 + static_cast<GLenum>(unit);
    GLint activeUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glActiveTexture(unitName);
    // Only the first binding of a unit since begin() is saved: with texture A and then B on unit
    // 1, end() must bring back what was there before A. Outside begin() and end() nothing is saved
    // and the texture stays bound.
    if (active && savedUnits.find(unitName) == savedUnits.end()) {
        GLint bound = 0;
        glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE, &bound);
        savedUnits[unitName] = {target, bound};
    }
    glBindTexture(target, texture.textureData.textureId);
    // The caller's active unit comes back, so later texture calls don't land on the sampler's
    // unit.
    glActiveTexture(static_cast<GLenum>(activeUnit));
    const ProgramInUse use(program, active);
    // A sampler holds the plain unit number: for unit 2 the texture is bound under GL_TEXTURE2 and
    // the uniform is set to 2.
    glUniform1i(at, unit);
}

// The attribute setters need no ProgramInUse: the value is context state held per location, not
// part of the program. GL fills the components not given with 0, 0 and 1 for y, z and w.
void ofShader::setAttribute1f(const std::string& name, float v1) {
    const GLint at = attribute(name);
    if (at >= 0) glVertexAttrib1f(static_cast<GLuint>(at), v1);
}

void ofShader::setAttribute2f(const std::string& name, float v1, float v2) {
    const GLint at = attribute(name);
    if (at >= 0) glVertexAttrib2f(static_cast<GLuint>(at), v1, v2);
}

void ofShader::setAttribute3f(const std::string& name, float v1, float v2, float v3) {
    const GLint at = attribute(name);
    if (at >= 0) glVertexAttrib3f(static_cast<GLuint>(at), v1, v2, v3);
}

void ofShader::setAttribute4f(const std::string& name, float v1, float v2, float v3, float v4) {
    const GLint at = attribute(name);
    if (at >= 0) glVertexAttrib4f(static_cast<GLuint>(at), v1, v2, v3, v4);
}

// True from a successful link until unload(), which a new load() or a stage set up after the link
// also calls.
bool ofShader::isLoaded() const { return loaded; }

// 0 while nothing is linked. The shader still owns the program, so the name must not be used after
// unload().
GLuint ofShader::getProgram() const { return program; }
