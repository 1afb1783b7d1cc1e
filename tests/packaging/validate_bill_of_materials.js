// validate_bill_of_materials.js MODULES FILE: validates FILE against the CycloneDX 1.5 JSON schema,
// strict (no property the format does not define), with the format's own library from the folder
// MODULES (<build>/tools/node_modules, where scripts/install-packages.sh installs it). Prints what
// is wrong.
'use strict';
const fs = require('fs');
const path = require('path');

const [modules, file] = process.argv.slice(2);
const { Validation } = require(path.join(modules, '@cyclonedx', 'cyclonedx-library'));

// The library names the format's versions by their numbers.
const validator = new Validation.JsonStrictValidator('1.5');
validator.validate(fs.readFileSync(file, 'utf8')).then(
  (errors) => {
    if (errors !== null) {
      console.error(`${file} is not valid CycloneDX 1.5 JSON:\n${JSON.stringify(errors, null, 2)}`);
      process.exit(1);
    }
    console.log(`${file}: valid CycloneDX 1.5 JSON`);
  },
  (error) => {
    console.error(`validate_bill_of_materials: ${error}`);
    process.exit(2);
  });
