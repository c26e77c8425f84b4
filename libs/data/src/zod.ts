// zod as the page's schemas are built on it, told once, before any schema exists, to check values
// without compiling code at run time: the page's script policy refuses eval, and zod's probe for it,
// made as each object schema is built, is reported as a policy violation even though it is caught.
// Schemas take `z` from here (the lint forbids importing it from zod), so none is built before this.
import { z } from 'zod';

z.config({ jitless: true });

export { z };
