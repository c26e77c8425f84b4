// A development page that draws the design system's main components with the theme, for the eye in a
// browser and for the page tests. It is not part of the product's screens.
import * as React from 'react';
import type { ColumnDef } from '@tanstack/react-table';
import {
  Badge,
  Button,
  buttonVariants,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  Checkbox,
  DataTable,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  DialogTrigger,
  H2,
  Input,
  Label,
  Progress,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
  toast,
  Toaster,
  ToggleGroup,
  ToggleGroupItem,
} from '../index';

const variants = ['default', 'destructive', 'outline', 'secondary', 'ghost', 'link'] as const;

interface SampleBook {
  title: string;
  pages: number;
}

const books: SampleBook[] = [
  { title: 'Rivers of the North', pages: 212 },
  { title: 'A Year of Small Machines', pages: 96 },
  { title: 'Counting Stars', pages: 148 },
];

const bookColumns: ColumnDef<SampleBook>[] = [
  { id: 'title', accessorKey: 'title', header: 'Title', cell: ({ row }) => row.original.title },
  { id: 'pages', accessorKey: 'pages', header: 'Pages', cell: ({ row }) => row.original.pages },
];

export function KitShowcase() {
  const [view, setView] = React.useState('grid');
  return (
    <div className="lumenleaf-ui lumenleaf-ui-reset lmf-flex lmf-flex-col lmf-gap-8 lmf-p-8" data-testid="kit-showcase">
      <H2>Design system</H2>
      <section aria-label="Buttons" className="lmf-flex lmf-flex-wrap lmf-gap-2">
        {variants.map((variant) => (
          <Button key={variant} variant={variant} data-testid={`button-${variant}`}>
            {variant}
          </Button>
        ))}
        <Badge>Badge</Badge>
        <Badge variant="outline">Outline</Badge>
      </section>
      <section aria-label="Inputs" className="lmf-grid lmf-max-w-md lmf-gap-3">
        <Label htmlFor="showcase-name">Name</Label>
        <Input id="showcase-name" placeholder="Your name" />
        <div className="lmf-flex lmf-items-center lmf-gap-2">
          <Switch id="showcase-switch" defaultChecked />
          <Label htmlFor="showcase-switch">Notifications</Label>
          <Checkbox aria-label="Agree" defaultChecked />
        </div>
        <Select defaultValue="pdf">
          <SelectTrigger aria-label="Format">
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="pdf">PDF</SelectItem>
            <SelectItem value="epub">EPUB</SelectItem>
          </SelectContent>
        </Select>
        <ToggleGroup type="single" variant="outline" value={view} onValueChange={setView} ensureValue>
          <ToggleGroupItem value="grid" aria-label="Grid">
            Grid
          </ToggleGroupItem>
          <ToggleGroupItem value="list" aria-label="List">
            List
          </ToggleGroupItem>
        </ToggleGroup>
        <Progress value={40} />
      </section>
      <Card className="lmf-max-w-md">
        <CardHeader>
          <CardTitle>Card</CardTitle>
          <CardDescription>A bordered panel on the card token.</CardDescription>
        </CardHeader>
        <CardContent>
          <Tabs defaultValue="one">
            <TabsList>
              <TabsTrigger value="one">One</TabsTrigger>
              <TabsTrigger value="two">Two</TabsTrigger>
            </TabsList>
            <TabsContent value="one">First tab</TabsContent>
            <TabsContent value="two">Second tab</TabsContent>
          </Tabs>
        </CardContent>
      </Card>
      <section aria-label="Overlays" className="lmf-flex lmf-gap-2">
        <Dialog>
          <DialogTrigger className={buttonVariants({ variant: 'outline' })}>Open dialog</DialogTrigger>
          <DialogContent>
            <DialogHeader>
              <DialogTitle>Dialog</DialogTitle>
              <DialogDescription>Drawn in a portal over a dark overlay.</DialogDescription>
            </DialogHeader>
          </DialogContent>
        </Dialog>
        <Button variant="secondary" onClick={() => toast.success('Saved')}>
          Show toast
        </Button>
      </section>
      <DataTable columns={bookColumns} data={books} />
      <Toaster position="top-right" />
    </div>
  );
}
