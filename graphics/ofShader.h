// GLSL shaders: a program built from vertex and fragment (and, where the
// driver has them, geometry) shaders read from data files or given as text,
// switched on around drawing, and its uniforms and attributes.
#pragma once

#include "utils/ofConstants.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class ofMatrix4x4;
class ofTexture;

class ofShader {
public:
    ofShader() = default;
    // Frees the program (an active one is switched off first).
    ~ofShader();
    ofShader(const ofShader&) = delete;
    ofShader& operator=(const ofShader&) = delete;

    // Builds the program from two data files (either name may be empty: that
    // stage stays fixed-function) and links it. A file that can't be read,
    // a stage that doesn't compile or a program that doesn't link: one error
    // block naming the file, with the driver's log line by line, and false.
    bool load(std::string vertName, std::string fragName);
    // Compiles source as a stage of the program to be linked (GL_VERTEX_SHADER,
    // GL_FRAGMENT_SHADER or GL_GEOMETRY_SHADER), replacing an earlier one of
    // that type; after a link it starts a new program. False, with the
    // compiler's log in one error block, when it doesn't compile.
    bool setupShaderFromSource(GLenum type, std::string source);
    // Links the stages set up so far into the program; false, with the
    // linker's log in one error block, when it doesn't link or a stage failed.
    bool linkProgram();
    // Frees the program and any stages waiting for a link.
    void unload();

    // Draws through the program until end(). Does nothing when it is not
    // loaded (one warning) or already begun.
    void begin();
    // Puts back the program in use before begin() and the textures that
    // setUniformTexture bound since.
    void end();

    // Uniforms, set whether or not the program is in use. A name the program
    // doesn't have (GLSL drops unused ones) logs one warning per name and
    // sets nothing; on a program not loaded they do nothing.
    void setUniform1i(const std::string& name, int v1);
    void setUniform2i(const std::string& name, int v1, int v2);
    void setUniform1f(const std::string& name, float v1);
    void setUniform2f(const std::string& name, float v1, float v2);
    void setUniform3f(const std::string& name, float v1, float v2, float v3);
    void setUniform4f(const std::string& name, float v1, float v2, float v3, float v4);
    // count floats (count x 2, 3, 4 for the vector forms) into a uniform array.
    void setUniform1fv(const std::string& name, const float* values, int count = 1);
    void setUniformMatrix4f(const std::string& name, const ofMatrix4x4& m);
    // Binds the texture to texture unit `unit` and points the sampler there.
    // Between begin() and end() the unit's binding comes back at end(). An
    // unallocated texture or a unit out of the driver's range: one warning
    // per name, nothing set.
    void setUniformTexture(const std::string& name, ofTexture& texture, int unit);

    // A vertex attribute's current value, for the vertices that follow
    // (inside glBegin/glEnd, one per vertex). A missing name warns once.
    void setAttribute1f(const std::string& name, float v1);
    void setAttribute2f(const std::string& name, float v1, float v2);
    void setAttribute3f(const std::string& name, float v1, float v2, float v3);
    void setAttribute4f(const std::string& name, float v1, float v2, float v3, float v4);
    // Locations in the linked program; -1 when missing (no warning).
    GLint getUniformLocation(const std::string& name) const;
    GLint getAttributeLocation(const std::string& name) const;

    bool isLoaded() const;
    GLuint getProgram() const;

private:
    struct Stage {
        GLenum type;
        GLuint id;
        std::string name;  // the file it came from, or empty
    };
    // The uniform's location, or -1 after a warning (once per name).
    GLint uniform(const std::string& name);
    GLint attribute(const std::string& name);
    // Reads the locations of the program's active uniforms and attributes.
    void readLocations();
    // Logs message once per key.
    void warnOnce(const std::string& key, const std::string& message);
    // Compiles one stage; name is the file it came from, or empty.
    bool compileStage(GLenum type, const std::string& source, const std::string& name);

    GLuint program = 0;
    bool loaded = false;
    bool active = false;      // between begin() and end()
    bool stageFailed = false; // a stage since the last link failed to compile
    GLint savedProgram = 0;   // in use before begin()
    std::vector<Stage> stages;
    std::string pendingName;  // the file being loaded, for the error lines
    std::map<std::string, GLint> uniforms;    // locations asked for so far
    std::map<std::string, GLint> attributes;
    std::set<std::string> warned;
    std::map<GLenum, std::pair<GLenum, GLint>> savedUnits;  // unit -> (target, binding) before begin()'s bindings
};
